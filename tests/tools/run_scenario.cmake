# Runs one end-to-end scenario of a program in a fresh scratch folder.
#
#   cmake -DPROG=<program> -DCASEDIR=<case folder> -DWORKDIR=<scratch folder>
#         [-DHADUMP=<zv_hadump>] [-DDATEMASK=<zv_datemask>]
#         [-DFIXTURES=<built inputs>] [-DSIZELIMIT=<zv_sizelimit>]
#         [-DFAILIO=<libzv_failio.so>] -P run_scenario.cmake
#
# Binary inputs are not kept in case folders: each is built once per build
# from a readable source in tests/tools/fixtures/ (a dump for zv_habuild, or a
# recipe of byte steps for zv_harecipe when the file is damaged or odd; see
# fixtures/README), and a case names the built files it takes in `inputs`.
#
# Tests register every case folder of a program with one call of
# zv_add_scenarios(<program> <target> <folder>) (scenarios.cmake).  A case
# folder holds:
#   args         arguments, one per line (optional)
#   stdin        the terminal input, fed through a pipe (optional; empty
#                input otherwise)
#   in.<name>    input files, copied into the scratch folder as <name>; after
#                the run each must still be byte for byte what the case
#                folder holds, unless it is listed in `changes` or the case
#                gives what it must become (out.<name> or dump.<name>)
#   inputs       built inputs (FIXTURES), one a line: "<name>" copies the
#                built <name> in as <name>, "<name> <built>" copies <built> in
#                as <name>; checked after the run like in.<name>
#   changes      input files the run may change or remove, one a line, as
#                <name> or in.<name> (optional)
#   special      things other than files made in the scratch folder before
#                the run, one a line as "folder <name>" or "fifo <name>" (a
#                named pipe); after the run each must still be there, as
#                what it was (optional)
#   fsize        a number of bytes: no file the run writes grows past it,
#                as on a disk that is full (optional)
#   failio       settings of the preload library zv_failio (-DFAILIO), one
#                a line as NAME=VALUE: one file of the run fails late, as
#                on a full disk or a network file system, and other files
#                can be put under the run's names (failio.cpp; optional)
# A run that has not ended after 120 seconds is stopped and fails.
#   rc           the expected exit code
#   out          the expected standard output
#   out.<name>   the expected content of a text file the run leaves behind
#                (log, report, stored input, text data)
#   dump.<name>  the expected dump (zv_hadump) of a header array file the run
#                leaves behind; dates and times are always masked in both
#   mask         present: dates and times are masked in the standard output,
#                in the files of out.<name> and in the expected texts before
#                they are compared (its content is ignored)
#   absent       glob patterns, one per line, of files that must not remain
# Without `mask`, standard output and out.<name> are compared byte for byte.
#
# Masking (zv_datemask) replaces every time "12:34:56" by "hh:mm:ss" and
# every date "09-JUL-98" by "DD-MON-YY": the library's stamp "at hh:mm:ss on
# DD-MON-YY" in log headings, end-of-run lines, creation information and
# history, and those parts wherever they stand alone.  Every other byte stays,
# line ends included.  Expected files may hold the masked form or real dates.
#
# The runner's own files are kept in WORKDIR/.scenario/.  On a difference it
# leaves what it got in WORKDIR/.scenario/got/<out, out.<name> or dump.<name>>
# (masked where compared masked: copy it into the case folder to make a
# golden file) and shows a unified diff.
#
# Blessing: with the environment variable ZV_BLESS=1 (read by this runner
# alone) a case whose exit code, out, out.<name> or dump.<name> differ takes
# what the run gave into its case folder instead of failing: rc gets the
# exit code, each differing file is replaced by its got file (masked where
# compared masked, so a golden file that held real dates gets the masked
# form) and the runner names what it wrote.  Only files the case
# already has are written, and a case that passes is not touched, so
# `git diff` then shows exactly what changed; every other fault (an input
# changed or removed, a file not left behind or left that must not be, a
# special gone, a crash) still fails.  For example, after a change of the
# release line:
#
#   ZV_BLESS=1 ctest --test-dir build -R "^(talvekcon|quibelcon)_"
#   git diff tests/tools/scenarios/      # read every change before committing
#
# The runner's fault cases (scenarios/runner_faults/) never bless: their
# tests clear ZV_BLESS (tests/tools/CMakeLists.txt).
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORKDIR}")
set(_scratch "${WORKDIR}/.scenario")
file(MAKE_DIRECTORY "${_scratch}")

set(_masked FALSE)
if(EXISTS "${CASEDIR}/mask")
  set(_masked TRUE)
endif()
set(_bless FALSE)
if("$ENV{ZV_BLESS}" STREQUAL "1")
  set(_bless TRUE)
endif()
find_program(_diff diff)
set(_failed "")
set(_blessed "")

# Copies a file with its dates and times masked.
function(_mask_file from to)
  if(NOT DATEMASK)
    set(_failed "${_failed}masking needs the masking tool (-DDATEMASK)\n" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND "${DATEMASK}" "${from}" "${to}" RESULT_VARIABLE _rc ERROR_VARIABLE _e)
  if(NOT _rc EQUAL 0)
    set(_failed "${_failed}${_e}\n" PARENT_SCOPE)
  endif()
endfunction()

# Compares what the run left (gotFile) with the expected file, byte for byte,
# both masked first when `mask` says so; on a difference, leaves what it got
# in .scenario/got/<label> and appends a unified diff to _failed (blessing:
# copies it over the expected file and names it in _blessed).
function(_compare label gotFile wantFile mask)
  set(_got "${gotFile}")
  set(_want "${wantFile}")
  if(mask)
    set(_got "${_scratch}/got/${label}")
    set(_want "${_scratch}/want/${label}")
    _mask_file("${gotFile}" "${_got}")
    _mask_file("${wantFile}" "${_want}")
    if(NOT EXISTS "${_got}" OR NOT EXISTS "${_want}")
      set(_failed "${_failed}" PARENT_SCOPE)
      return()
    endif()
  endif()
  file(READ "${_got}" _g HEX)
  file(READ "${_want}" _w HEX)
  if(_g STREQUAL _w)
    return()
  endif()
  if(NOT mask)
    set(_got "${_scratch}/got/${label}")
    file(COPY_FILE "${gotFile}" "${_got}")
  endif()
  if(_bless)
    file(COPY_FILE "${_got}" "${wantFile}")
    set(_blessed "${_blessed}  ${wantFile}\n" PARENT_SCOPE)
    return()
  endif()
  set(_why "${label} differs from ${wantFile} (got: ${_got}):\n")
  if(_diff)
    execute_process(COMMAND "${_diff}" -u "${_want}" "${_got}" OUTPUT_VARIABLE _d)
    string(APPEND _why "${_d}")
  else()
    file(READ "${_got}" _text)
    string(APPEND _why "${_text}\n")
  endif()
  set(_failed "${_failed}${_why}" PARENT_SCOPE)
endfunction()

set(_args "")
if(EXISTS "${CASEDIR}/args")
  file(STRINGS "${CASEDIR}/args" _args)
endif()
# The inputs: the names they get in the scratch folder and, in step, the
# files they are copied from and must still equal after the run (the case's
# in.<name> files and the built files its `inputs` names).
set(_input_names "")
set(_input_files "")
file(GLOB _own RELATIVE "${CASEDIR}" "${CASEDIR}/in.*")
foreach(_in IN LISTS _own)
  string(REGEX REPLACE "^in\\." "" _name "${_in}")
  list(APPEND _input_names "${_name}")
  list(APPEND _input_files "${CASEDIR}/${_in}")
endforeach()
if(EXISTS "${CASEDIR}/inputs")
  file(STRINGS "${CASEDIR}/inputs" _listed)
  foreach(_line IN LISTS _listed)
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" _pair "${_line}")
    list(LENGTH _pair _words)
    if(_words GREATER 2)
      message(FATAL_ERROR "${CASEDIR}/inputs: \"${_line}\" is not \"<name> [<built>]\"")
    endif()
    list(GET _pair 0 _name)
    list(GET _pair -1 _built)
    if(NOT FIXTURES OR NOT EXISTS "${FIXTURES}/${_built}")
      message(FATAL_ERROR "${CASEDIR}/inputs: no built input ${_built} in '${FIXTURES}' (build the tests first)")
    endif()
    if(EXISTS "${CASEDIR}/in.${_name}")
      message(FATAL_ERROR "${CASEDIR}: input ${_name} given both as in.${_name} and in `inputs`")
    endif()
    list(APPEND _input_names "${_name}")
    list(APPEND _input_files "${FIXTURES}/${_built}")
  endforeach()
endif()
foreach(_name _from IN ZIP_LISTS _input_names _input_files)
  file(COPY_FILE "${_from}" "${WORKDIR}/${_name}")
endforeach()
set(_special "")
if(EXISTS "${CASEDIR}/special")
  file(STRINGS "${CASEDIR}/special" _special)
endif()
foreach(_s IN LISTS _special)
  if(_s MATCHES "^folder (.+)$")
    file(MAKE_DIRECTORY "${WORKDIR}/${CMAKE_MATCH_1}")
  elseif(_s MATCHES "^fifo (.+)$")
    execute_process(COMMAND mkfifo "${WORKDIR}/${CMAKE_MATCH_1}" RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "cannot make the fifo ${CMAKE_MATCH_1}")
    endif()
  else()
    message(FATAL_ERROR "special: '${_s}' is neither 'folder <name>' nor 'fifo <name>'")
  endif()
endforeach()

set(_launch "")
set(_relay "")
if(EXISTS "${CASEDIR}/fsize")
  if(NOT SIZELIMIT)
    message(FATAL_ERROR "fsize needs the size-limit tool (-DSIZELIMIT)")
  endif()
  file(READ "${CASEDIR}/fsize" _fsize)
  string(STRIP "${_fsize}" _fsize)
  set(_launch "${SIZELIMIT}" "${_fsize}")
  # The limit holds for every regular file the program writes, its standard
  # output too: that goes through one more pipe.
  set(_relay COMMAND cat)
endif()
if(EXISTS "${CASEDIR}/failio")
  if(NOT FAILIO)
    message(FATAL_ERROR "failio needs the preload library (-DFAILIO)")
  endif()
  file(STRINGS "${CASEDIR}/failio" _failio)
  # A sanitizer's runtime need not come first for a library that only
  # passes the calls on.
  set(_launch "${CMAKE_COMMAND}" -E env "LD_PRELOAD=${FAILIO}"
              "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:verify_asan_link_order=0" ${_failio} ${_launch})
endif()

set(_stdin "${CASEDIR}/stdin")
if(NOT EXISTS "${_stdin}")
  set(_stdin "${WORKDIR}/.no-input")
  file(WRITE "${_stdin}" "")
endif()

# Two commands make a pipeline: the program reads its terminal from a pipe.
# A run that waits for ever (on a pipe no one writes to, say) is stopped.
set(_timeout 120)
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${_stdin}"
                COMMAND ${_launch} "${PROG}" ${_args}
                ${_relay}
                WORKING_DIRECTORY "${WORKDIR}" TIMEOUT ${_timeout}
                RESULTS_VARIABLE _rcs OUTPUT_FILE "${_scratch}/stdout" ERROR_VARIABLE _err)
if(_rcs MATCHES "timeout")
  message("${CASEDIR}:\nthe run did not end within ${_timeout} seconds and was stopped")
  message(FATAL_ERROR "scenario ${CASEDIR} failed")
endif()
list(GET _rcs 1 _rc)
file(MAKE_DIRECTORY "${_scratch}/got" "${_scratch}/want")

file(READ "${CASEDIR}/rc" _want_rc)
string(STRIP "${_want_rc}" _want_rc)
if(NOT "${_rc}" STREQUAL "${_want_rc}")
  if(_bless AND _rc MATCHES "^[0-9]+$")
    file(WRITE "${CASEDIR}/rc" "${_rc}\n")
    string(APPEND _blessed "  ${CASEDIR}/rc\n")
  else()
    string(APPEND _failed "exit code ${_rc}, expected ${_want_rc}\n${_err}\n")
  endif()
endif()

_compare(out "${_scratch}/stdout" "${CASEDIR}/out" ${_masked})

file(GLOB _expected RELATIVE "${CASEDIR}" "${CASEDIR}/out.*")
foreach(_e IN LISTS _expected)
  string(REGEX REPLACE "^out\\." "" _name "${_e}")
  if(NOT EXISTS "${WORKDIR}/${_name}")
    string(APPEND _failed "file ${_name} was not left behind\n")
  else()
    _compare("${_e}" "${WORKDIR}/${_name}" "${CASEDIR}/${_e}" ${_masked})
  endif()
endforeach()

file(GLOB _dumps RELATIVE "${CASEDIR}" "${CASEDIR}/dump.*")
foreach(_d IN LISTS _dumps)
  string(REGEX REPLACE "^dump\\." "" _name "${_d}")
  if(NOT HADUMP)
    string(APPEND _failed "${_d}: no dump tool given (-DHADUMP)\n")
  elseif(NOT EXISTS "${WORKDIR}/${_name}")
    string(APPEND _failed "file ${_name} was not left behind\n")
  else()
    execute_process(COMMAND "${HADUMP}" "${_name}" WORKING_DIRECTORY "${WORKDIR}"
                    RESULT_VARIABLE _drc OUTPUT_FILE "${_scratch}/${_d}" ERROR_VARIABLE _derr)
    if(NOT _drc EQUAL 0)
      string(APPEND _failed "zv_hadump ${_name} failed (${_drc}):\n${_derr}\n")
    else()
      _compare("${_d}" "${_scratch}/${_d}" "${CASEDIR}/${_d}" TRUE)
    endif()
  endif()
endforeach()

# The run must leave its inputs alone.
set(_changes "")
if(EXISTS "${CASEDIR}/changes")
  file(STRINGS "${CASEDIR}/changes" _listed)
  foreach(_c IN LISTS _listed)
    string(STRIP "${_c}" _c)
    string(REGEX REPLACE "^in\\." "" _c "${_c}")
    list(APPEND _changes "${_c}")
  endforeach()
endif()
foreach(_name _from IN ZIP_LISTS _input_names _input_files)
  if("${_name}" IN_LIST _changes OR EXISTS "${CASEDIR}/out.${_name}" OR EXISTS "${CASEDIR}/dump.${_name}")
    continue()
  endif()
  if(NOT EXISTS "${WORKDIR}/${_name}")
    string(APPEND _failed "input file ${_name} was removed\n")
    continue()
  endif()
  file(READ "${WORKDIR}/${_name}" _got HEX)
  file(READ "${_from}" _want HEX)
  if(NOT _got STREQUAL _want)
    string(APPEND _failed "input file ${_name} was changed by the run\n")
  endif()
endforeach()

# Folders and pipes named by the run stay what they are.
foreach(_s IN LISTS _special)
  string(REGEX MATCH "^(folder|fifo) (.+)$" _m "${_s}")
  set(_path "${WORKDIR}/${CMAKE_MATCH_2}")
  if(CMAKE_MATCH_1 STREQUAL "folder")
    if(NOT IS_DIRECTORY "${_path}")
      string(APPEND _failed "folder ${CMAKE_MATCH_2} is gone\n")
    endif()
  else()
    execute_process(COMMAND test -p "${_path}" RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      string(APPEND _failed "fifo ${CMAKE_MATCH_2} is gone\n")
    endif()
  endif()
endforeach()

if(EXISTS "${CASEDIR}/absent")
  file(STRINGS "${CASEDIR}/absent" _patterns)
  foreach(_p IN LISTS _patterns)
    file(GLOB _left RELATIVE "${WORKDIR}" "${WORKDIR}/${_p}")
    if(_left)
      string(APPEND _failed "files left behind that should not be: ${_left}\n")
    endif()
  endforeach()
endif()

if(_blessed)
  message("blessed (what the run gave, written into the case folder):\n${_blessed}")
endif()
# The reasons go out as they are (a diff keeps its lines); the error line
# only marks the failure.
if(_failed)
  message("${CASEDIR}:\n${_failed}")
  message(FATAL_ERROR "scenario ${CASEDIR} failed")
endif()
