# Checks that every header array file kept as a scenario input is still what
# its readable source makes: for each fixtures/<name>.dump, every
# scenarios/*/*/in.<name>.har must equal, byte for byte, what zv_habuild
# writes from it.  A source that is the file another scenario leaves behind
# is named in fixtures/made_by_scenarios ("<name> <program>/<case>/dump.<file>"
# a line) and must equal that scenario's expected dump.
#
#   cmake -DHABUILD=<zv_habuild> -DSOURCE=<tests/tools> -DWORKDIR=<scratch> -P check_fixtures.cmake
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
file(GLOB _fixtures "${SOURCE}/fixtures/*.dump")
set(_failed "")
set(_checked 0)
foreach(_f IN LISTS _fixtures)
  get_filename_component(_name "${_f}" NAME_WE)
  execute_process(COMMAND "${HABUILD}" "${_f}" "${WORKDIR}/${_name}.har"
                  RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _e)
  if(NOT _rc EQUAL 0)
    string(APPEND _failed "zv_habuild failed on ${_f}: ${_e}\n")
    continue()
  endif()
  file(READ "${WORKDIR}/${_name}.har" _built HEX)
  file(GLOB _copies "${SOURCE}/scenarios/*/*/in.${_name}.har")
  foreach(_c IN LISTS _copies)
    file(READ "${_c}" _kept HEX)
    math(EXPR _checked "${_checked} + 1")
    if(NOT _kept STREQUAL _built)
      string(APPEND _failed "${_c} is not what ${_f} makes\n")
    endif()
  endforeach()
endforeach()
if(EXISTS "${SOURCE}/fixtures/made_by_scenarios")
  file(STRINGS "${SOURCE}/fixtures/made_by_scenarios" _made)
  foreach(_line IN LISTS _made)
    string(REPLACE " " ";" _pair "${_line}")
    list(GET _pair 0 _name)
    list(GET _pair 1 _dump)
    file(READ "${SOURCE}/fixtures/${_name}.dump" _a)
    file(READ "${SOURCE}/scenarios/${_dump}" _b)
    if(NOT _a STREQUAL _b)
      string(APPEND _failed "fixtures/${_name}.dump is not what scenarios/${_dump} expects\n")
    endif()
  endforeach()
endif()
if(_failed)
  message(FATAL_ERROR "${_failed}")
endif()
message(STATUS "${_checked} kept inputs agree with their sources")
