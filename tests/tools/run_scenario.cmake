# Runs one end-to-end scenario of a test program in a fresh folder.
#
#   -DPROG=<program> -DCASEDIR=<scenario folder> -DWORKDIR=<scratch folder>
#
# The scenario folder holds:
#   args        arguments, one per line (optional)
#   stdin       the terminal input, fed through a pipe (optional; empty
#               input otherwise)
#   in.<name>   files copied into the scratch folder as <name> before the run
#   rc          the expected exit code
#   out         the expected standard output
#   out.<name>  the expected content of a file the run leaves behind
#   absent      glob patterns, one per line, of files that must not remain
# Files are compared byte for byte.
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")

set(_args "")
if(EXISTS "${CASEDIR}/args")
  file(STRINGS "${CASEDIR}/args" _args)
endif()
file(GLOB _inputs RELATIVE "${CASEDIR}" "${CASEDIR}/in.*")
foreach(_in IN LISTS _inputs)
  string(REGEX REPLACE "^in\\." "" _name "${_in}")
  file(COPY_FILE "${CASEDIR}/${_in}" "${WORKDIR}/${_name}")
endforeach()
set(_stdin "${CASEDIR}/stdin")
if(NOT EXISTS "${_stdin}")
  set(_stdin "${WORKDIR}/.no-input")
  file(WRITE "${_stdin}" "")
endif()

# Two commands make a pipeline: the program reads its terminal from a pipe.
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${_stdin}"
                COMMAND "${PROG}" ${_args}
                WORKING_DIRECTORY "${WORKDIR}"
                RESULTS_VARIABLE _rcs OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
list(GET _rcs 1 _rc)

set(_failed "")
file(READ "${CASEDIR}/rc" _want_rc)
string(STRIP "${_want_rc}" _want_rc)
if(NOT "${_rc}" STREQUAL "${_want_rc}")
  string(APPEND _failed "exit code ${_rc}, expected ${_want_rc}\n${_err}\n")
endif()

file(WRITE "${WORKDIR}/.stdout" "${_out}")
file(READ "${WORKDIR}/.stdout" _got HEX)
file(READ "${CASEDIR}/out" _want HEX)
if(NOT _got STREQUAL _want)
  string(APPEND _failed "standard output differs from ${CASEDIR}/out:\n${_out}\n")
endif()

file(GLOB _expected RELATIVE "${CASEDIR}" "${CASEDIR}/out.*")
foreach(_e IN LISTS _expected)
  string(REGEX REPLACE "^out\\." "" _name "${_e}")
  if(NOT EXISTS "${WORKDIR}/${_name}")
    string(APPEND _failed "file ${_name} was not left behind\n")
    continue()
  endif()
  file(READ "${WORKDIR}/${_name}" _got HEX)
  file(READ "${CASEDIR}/${_e}" _want HEX)
  if(NOT _got STREQUAL _want)
    file(READ "${WORKDIR}/${_name}" _text)
    string(APPEND _failed "${_name} differs from ${CASEDIR}/${_e}:\n${_text}\n")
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

if(_failed)
  message(FATAL_ERROR "${CASEDIR}: ${_failed}")
endif()
