# Checks that every header array file kept as a scenario input is still what
# its readable source makes: for each fixtures/<name>.dump, every
# scenarios/*/*/in.<name>.har must equal, byte for byte, what zv_habuild
# writes from it.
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
if(_failed)
  message(FATAL_ERROR "${_failed}")
endif()
message(STATUS "${_checked} kept inputs agree with their sources")
