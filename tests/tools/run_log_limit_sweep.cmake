# Runs the dialogue of one scenario case with its log limited at the sizes
# where the run's last lines meet a full disk, and at the full size:
#
#   cmake -DPROG=<program> -DCASEDIR=<case folder> -DWORKDIR=<scratch folder>
#         -DFIXTURES=<built inputs> -DSIZELIMIT=<zv_sizelimit>
#         -DLOG=<log name> -DOUTPUT=<name of the run's output file>
#         -P run_log_limit_sweep.cmake
#
# The case folder gives the arguments (args), its in.<name> files and the
# built inputs it names (inputs), as for run_scenario.cmake; its expected
# files are not looked at.  A first run without a limit gives the full log.
# Its last lines are the line that names the output as kept (the last line
# holding '<OUTPUT>') and every line after it, the run's own ending; the
# limits tried are each line boundary of these lines and one byte either
# side (between the boundaries a run only writes more of the same line).
#
# Whichever line the log cannot take, the run must end with exit code 1,
# leave no output file, say on the screen neither that it completed without
# error nor that the log holds the output, and leave its inputs unchanged.
# Its log, read back, must not claim what the run did not keep: it holds no
# line of a run that completed without error nor the run's end stamp, its
# last line that is not blank is not the one naming the output, and once it
# holds any of the run's ending (the lines after the one naming the output),
# it ends with a whole line.  At the full size the run must end
# with 0, keep its output and name the log.  The limit applies to every file
# the run writes, so the case is one whose output is smaller than the start
# of the log's last lines.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")

set(_args "")
if(EXISTS "${CASEDIR}/args")
  file(STRINGS "${CASEDIR}/args" _args)
endif()
set(_inputs "")
file(GLOB _own RELATIVE "${CASEDIR}" "${CASEDIR}/in.*")
foreach(_in IN LISTS _own)
  string(REGEX REPLACE "^in\\." "" _name "${_in}")
  file(COPY_FILE "${CASEDIR}/${_in}" "${WORKDIR}/${_name}")
  list(APPEND _inputs "${_name}")
endforeach()
if(EXISTS "${CASEDIR}/inputs")
  file(STRINGS "${CASEDIR}/inputs" _listed)
  foreach(_line IN LISTS _listed)
    string(REGEX REPLACE "[ \t]+" ";" _pair "${_line}")
    list(GET _pair 0 _name)
    list(GET _pair -1 _built)
    file(COPY_FILE "${FIXTURES}/${_built}" "${WORKDIR}/${_name}")
    list(APPEND _inputs "${_name}")
  endforeach()
endif()
foreach(_name IN LISTS _inputs)
  file(SHA256 "${WORKDIR}/${_name}" _sum_${_name})
endforeach()

# The lines that say the run went well: on the screen, and in the log.
set(_named_log "(Output has also been written to log file")
set(_completed "(The program has completed without error.)")
set(_stamp "This run ended")

# One run with the log limited to `limit` bytes (none for 0); sets _rc,
# _screen and _log (the log's text, empty when there is none) in the caller.
macro(_run limit)
  file(REMOVE "${WORKDIR}/${LOG}" "${WORKDIR}/${OUTPUT}")
  if(${limit} EQUAL 0)
    set(_command "${PROG}")
  else()
    set(_command "${SIZELIMIT}" ${limit} "${PROG}")
  endif()
  execute_process(COMMAND ${_command} ${_args} WORKING_DIRECTORY "${WORKDIR}" INPUT_FILE /dev/null
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _screen ERROR_QUIET TIMEOUT 60)
  set(_log "")
  if(EXISTS "${WORKDIR}/${LOG}")
    file(READ "${WORKDIR}/${LOG}" _log)
  endif()
endmacro()

_run(0)
if(NOT _rc EQUAL 0 OR NOT EXISTS "${WORKDIR}/${OUTPUT}")
  message(FATAL_ERROR "the run without a limit did not end well (exit ${_rc}):\n${_screen}")
endif()
set(_full_log "${_log}")
file(SIZE "${WORKDIR}/${LOG}" _full)
# The text read holds the log's lines without their carriage returns: each
# line ends CR LF on the file, so a place in the text lies as many bytes
# further on the file as lines end before it.
string(LENGTH "${_full_log}" _chars)
string(REGEX MATCHALL "\n" _ends "${_full_log}")
list(LENGTH _ends _lines)
math(EXPR _crlf "${_chars} + ${_lines}")
if(NOT _crlf EQUAL _full)
  message(FATAL_ERROR "the log of ${_full} bytes does not end each of its ${_lines} lines with CR LF")
endif()

# The last lines: from the start of the line naming the output to the end.
string(FIND "${_full_log}" "'${OUTPUT}'" _named REVERSE)
if(_named EQUAL -1)
  message(FATAL_ERROR "the log does not name ${OUTPUT}:\n${_full_log}")
endif()
string(SUBSTRING "${_full_log}" 0 ${_named} _before)
string(FIND "${_before}" "\n" _first REVERSE)
math(EXPR _first "${_first} + 1")
string(SUBSTRING "${_full_log}" ${_first} -1 _last_lines)
string(FIND "${_last_lines}" "\n" _named_end)
string(SUBSTRING "${_last_lines}" 0 ${_named_end} _naming_line)
string(REGEX REPLACE "[ \r]+$" "" _naming_line "${_naming_line}")
string(FIND "${_last_lines}" "${_completed}" _found)
if(_first LESS 200 OR _found EQUAL -1)
  message(FATAL_ERROR "the log of ${_full} bytes has no run's end after the output named at ${_first}")
endif()

# Each line boundary of the last lines (in bytes on the file) and one byte
# either side; the run's ending begins after the line naming the output.
string(SUBSTRING "${_full_log}" 0 ${_first} _before)
string(REGEX MATCHALL "\n" _ends "${_before}")
list(LENGTH _ends _line)
set(_limits "")
set(_at ${_first})
set(_ending "")
while(TRUE)
  math(EXPR _byte "${_at} + ${_line}")
  if(_ending STREQUAL "" AND _at GREATER _first)
    set(_ending ${_byte})
  endif()
  math(EXPR _below "${_byte} - 1")
  math(EXPR _above "${_byte} + 1")
  list(APPEND _limits ${_below} ${_byte})
  if(_above LESS_EQUAL _full)
    list(APPEND _limits ${_above})
  endif()
  string(SUBSTRING "${_full_log}" ${_at} -1 _rest)
  string(FIND "${_rest}" "\n" _next)
  if(_next EQUAL -1)
    break()
  endif()
  math(EXPR _at "${_at} + ${_next} + 1")
  math(EXPR _line "${_line} + 1")
endwhile()
list(REMOVE_DUPLICATES _limits)
list(SORT _limits COMPARE NATURAL)
list(LENGTH _limits _runs)

# The checks of a run whose log was limited below its full size.
function(_failed_run_checks out)
  set(_why "")
  if(NOT _rc EQUAL 1)
    string(APPEND _why " exit ${_rc}, not 1;")
  endif()
  if(EXISTS "${WORKDIR}/${OUTPUT}")
    string(APPEND _why " ${OUTPUT} left;")
  endif()
  foreach(_claim IN ITEMS "${_named_log}" "${_completed}")
    string(FIND "${_screen}" "${_claim}" _found)
    if(NOT _found EQUAL -1)
      string(APPEND _why " the screen says '${_claim}';")
    endif()
  endforeach()
  foreach(_claim IN ITEMS "${_completed}" "${_stamp}")
    string(FIND "${_log}" "${_claim}" _found)
    if(NOT _found EQUAL -1)
      string(APPEND _why " the log holds '${_claim}';")
    endif()
  endforeach()
  string(REGEX REPLACE "[ \r\n]+$" "" _held "${_log}")
  string(FIND "${_held}" "\n" _last REVERSE)
  math(EXPR _last "${_last} + 1")
  string(SUBSTRING "${_held}" ${_last} -1 _last_line)
  if(_last_line STREQUAL _naming_line)
    string(APPEND _why " the log ends naming ${OUTPUT} as kept;")
  endif()
  file(SIZE "${WORKDIR}/${LOG}" _size)
  if(_size GREATER _ending AND NOT _log MATCHES "\n$")
    string(APPEND _why " the log ends inside a line of the run's ending;")
  endif()
  set(${out} "${_why}" PARENT_SCOPE)
endfunction()

set(_failed "")
foreach(_limit IN LISTS _limits)
  _run(${_limit})
  set(_why "")
  if(_limit EQUAL _full)
    if(NOT _rc EQUAL 0)
      string(APPEND _why " exit ${_rc}, not 0;")
    endif()
    if(NOT EXISTS "${WORKDIR}/${OUTPUT}")
      string(APPEND _why " ${OUTPUT} not kept;")
    endif()
    string(FIND "${_screen}" "${_named_log}" _found)
    if(_found EQUAL -1)
      string(APPEND _why " the log not named;")
    endif()
  else()
    _failed_run_checks(_why)
  endif()
  foreach(_name IN LISTS _inputs)
    if(NOT EXISTS "${WORKDIR}/${_name}")
      string(APPEND _why " input ${_name} removed;")
      continue()
    endif()
    file(SHA256 "${WORKDIR}/${_name}" _sum)
    if(NOT _sum STREQUAL _sum_${_name})
      string(APPEND _why " input ${_name} changed;")
    endif()
  endforeach()
  if(NOT _why STREQUAL "")
    string(APPEND _failed "log limited to ${_limit} of ${_full} bytes:${_why}\n")
  endif()
endforeach()

if(NOT _failed STREQUAL "")
  message(FATAL_ERROR "${_failed}")
endif()
string(REPLACE ";" " " _limits "${_limits}")
message(STATUS "log limited to ${_runs} sizes (${_limits} bytes of ${_full}): as expected")
