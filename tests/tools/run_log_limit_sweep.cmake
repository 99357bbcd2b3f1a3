# Runs the dialogue of one scenario case with its log limited at every size
# from 200 bytes short of the full log to 1 byte short, and at the full size:
#
#   cmake -DPROG=<program> -DCASEDIR=<case folder> -DWORKDIR=<scratch folder>
#         -DFIXTURES=<built inputs> -DSIZELIMIT=<zv_sizelimit>
#         -DLOG=<log name> -DOUTPUT=<name of the run's output file>
#         -P run_log_limit_sweep.cmake
#
# The case folder gives the arguments (args), its in.<name> files and the
# built inputs it names (inputs), as for run_scenario.cmake; its expected
# files are not looked at.  A first run without a limit gives the full size
# of the log.  Whichever line the log cannot take, in the middle of the run
# or among its last lines, the run must end with exit code 1, leave no output
# file, never say that the log holds the output, and leave its inputs
# unchanged; at the full size it must end with 0 and keep its output.  The
# limit applies to every file the run writes, so the case is one whose log
# is larger than its output by more than 200 bytes.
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

set(_claim "(Output has also been written to log file")
set(_failed "")

# One run with the log limited to `limit` bytes (none for 0); sets _rc and
# _screen in the caller.
macro(_run limit)
  file(REMOVE "${WORKDIR}/${LOG}" "${WORKDIR}/${OUTPUT}")
  if(${limit} EQUAL 0)
    set(_command "${PROG}")
  else()
    set(_command "${SIZELIMIT}" ${limit} "${PROG}")
  endif()
  execute_process(COMMAND ${_command} ${_args} WORKING_DIRECTORY "${WORKDIR}" INPUT_FILE /dev/null
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _screen ERROR_QUIET TIMEOUT 60)
endmacro()

_run(0)
if(NOT _rc EQUAL 0 OR NOT EXISTS "${WORKDIR}/${OUTPUT}")
  message(FATAL_ERROR "the run without a limit did not end well (exit ${_rc}):\n${_screen}")
endif()
file(SIZE "${WORKDIR}/${LOG}" _full)
if(_full LESS 300)
  message(FATAL_ERROR "the log of ${_full} bytes is too short for the sweep")
endif()

math(EXPR _first "${_full} - 200")
foreach(_limit RANGE ${_first} ${_full})
  _run(${_limit})
  string(FIND "${_screen}" "${_claim}" _claimed)
  set(_why "")
  if(_limit EQUAL _full)
    if(NOT _rc EQUAL 0)
      string(APPEND _why " exit ${_rc}, not 0;")
    endif()
    if(NOT EXISTS "${WORKDIR}/${OUTPUT}")
      string(APPEND _why " ${OUTPUT} not kept;")
    endif()
    if(_claimed EQUAL -1)
      string(APPEND _why " the log not named;")
    endif()
  else()
    if(NOT _rc EQUAL 1)
      string(APPEND _why " exit ${_rc}, not 1;")
    endif()
    if(EXISTS "${WORKDIR}/${OUTPUT}")
      string(APPEND _why " ${OUTPUT} left;")
    endif()
    if(NOT _claimed EQUAL -1)
      string(APPEND _why " the log named as holding the output;")
    endif()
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
message(STATUS "log limited at every size from ${_first} to ${_full} bytes: as expected")
