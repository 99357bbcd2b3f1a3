# Checks that every damaged header array file kept as a scenario input is
# still what its recipe makes (fixtures/damaged/recipes): zv_habuild writes
# the source, zv_hamake --set-size damages its description; every
# scenarios/*/*/in.<name>.har must equal the result byte for byte.
#
#   cmake -DHABUILD=<zv_habuild> -DHAMAKE=<zv_hamake> -DSOURCE=<tests/tools> -DWORKDIR=<scratch>
#         -P check_damaged.cmake
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
set(_dir "${SOURCE}/fixtures/damaged")
file(STRINGS "${_dir}/recipes" _recipes REGEX "^[^#]")
set(_failed "")
set(_checked 0)
foreach(_line IN LISTS _recipes)
  string(REGEX REPLACE " +" ";" _words "${_line}")
  list(POP_FRONT _words _name _source _header)
  set(_file "${WORKDIR}/${_name}.har")
  execute_process(COMMAND "${HABUILD}" "${_dir}/${_source}" "${_file}"
                  RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _e)
  while(_rc EQUAL 0 AND _words)
    list(POP_FRONT _words _k _value)
    execute_process(COMMAND "${HAMAKE}" --set-size "${_file}" "${_header}" ${_k} ${_value}
                    RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_VARIABLE _e)
  endwhile()
  if(NOT _rc EQUAL 0)
    string(APPEND _failed "the recipe of ${_name} failed: ${_e}\n")
    continue()
  endif()
  file(READ "${_file}" _made HEX)
  file(GLOB _copies "${SOURCE}/scenarios/*/*/in.${_name}.har")
  if(NOT _copies)
    string(APPEND _failed "no scenario keeps in.${_name}.har\n")
  endif()
  foreach(_c IN LISTS _copies)
    file(READ "${_c}" _kept HEX)
    math(EXPR _checked "${_checked} + 1")
    if(NOT _kept STREQUAL _made)
      string(APPEND _failed "${_c} is not what the recipe of ${_name} makes\n")
    endif()
  endforeach()
endforeach()
if(_failed)
  message(FATAL_ERROR "${_failed}")
endif()
message(STATUS "${_checked} damaged inputs agree with their recipes")
