# Keeps the scenarios' inputs in their readable form:
#  - no case folder holds a binary copy of a built input (a file of BUILT,
#    made from fixtures/ by fixtures.cmake): the case names it in `inputs`
#    instead, so that a change of the source reaches every case;
#  - a source that is the file another scenario leaves behind is named in
#    fixtures/made_by_scenarios ("<name> <program>/<case>/dump.<file>" a line)
#    and must equal that scenario's expected dump.
#
#   cmake -DSOURCE=<tests/tools> -DBUILT=<built inputs> -P check_fixtures.cmake
set(_failed "")
file(GLOB _built "${BUILT}/*.har")
if(NOT _built)
  message(FATAL_ERROR "no built inputs in ${BUILT} (build the tests first)")
endif()
set(_contents "")
foreach(_b IN LISTS _built)
  file(READ "${_b}" _hex HEX)
  list(APPEND _contents "${_hex}")
endforeach()
file(GLOB _kept "${SOURCE}/scenarios/*/*/in.*")
foreach(_k IN LISTS _kept)
  file(READ "${_k}" _hex HEX)
  list(FIND _contents "${_hex}" _at)
  if(_at GREATER -1)
    list(GET _built ${_at} _same)
    get_filename_component(_same "${_same}" NAME)
    string(APPEND _failed "${_k} is a copy of the built ${_same}: name it in the case's `inputs`\n")
  endif()
endforeach()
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
if(_failed)
  message(FATAL_ERROR "${_failed}")
endif()
