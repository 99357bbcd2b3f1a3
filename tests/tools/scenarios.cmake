# zv_add_scenarios(<program> <target> <folder>)
#
# Registers one test "<program>_<case>" for every case folder <folder>/<case>/
# of a program, run by run_scenario.cmake against the executable of <target>
# in the scratch folder <build folder>/<program>_<case>, with zv_hadump for the
# golden dumps of header array files, zv_datemask for masking dates and
# times, the built inputs of ZV_FIXTURES_DIR, zv_sizelimit for a disk that
# runs full and zv_failio for one file that fails late (the case-folder layout is described at the top of
# run_scenario.cmake).  For example:
#
#   zv_add_scenarios(talvekcon talvekcon ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/talvekcon)
#
# New case folders are picked up when CMake runs again.
function(zv_add_scenarios program target folder)
  file(GLOB _cases LIST_DIRECTORIES true RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*)
  foreach(_case IN LISTS _cases)
    if(IS_DIRECTORY ${folder}/${_case})
      add_test(NAME ${program}_${_case}
               COMMAND ${CMAKE_COMMAND}
                       -DPROG=$<TARGET_FILE:${target}>
                       -DCASEDIR=${folder}/${_case}
                       -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/${program}_${_case}
                       -DHADUMP=$<TARGET_FILE:zv_hadump>
                       -DDATEMASK=$<TARGET_FILE:zv_datemask>
                       -DFIXTURES=${ZV_FIXTURES_DIR}
                       -DSIZELIMIT=$<TARGET_FILE:zv_sizelimit>
                       -DFAILIO=$<TARGET_FILE:zv_failio>
                       -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_scenario.cmake)
    endif()
  endforeach()
endfunction()
