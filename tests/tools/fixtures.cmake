# Builds every readable source of fixtures/ into ZV_FIXTURES_DIR (target
# zv_fixtures, part of the normal build), each once and again only when its
# source or tool changes:
#
#   fixtures/<name>.dump     canonical text (zv_hadump's form) -> <name>.har by zv_habuild
#   fixtures/<name>.recipe   steps over another built file     -> <name>.har by zv_harecipe
#
# A recipe's "from <file>" line names the built file it starts from, so the
# build makes that one first.  A case folder takes a built file through its
# `inputs` list (run_scenario.cmake).
file(GLOB _dumps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/*.dump)
file(GLOB _recipes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/*.recipe)
set(_built "")
foreach(_src IN LISTS _dumps _recipes)
  get_filename_component(_name ${_src} NAME_WLE)
  set(_out ${ZV_FIXTURES_DIR}/${_name}.har)
  if(_out IN_LIST _built)
    message(FATAL_ERROR "two readable sources make ${_name}.har")
  endif()
  if(_src MATCHES "\\.dump$")
    set(_tool zv_habuild)
    set(_after "")
  else()
    set(_tool zv_harecipe)
    file(STRINGS ${_src} _from REGEX "^[ \t]*from[ \t]")
    string(REGEX REPLACE "^[ \t]*from[ \t]+([^ \t#]+).*" "\\1" _from "${_from}")
    set(_after ${ZV_FIXTURES_DIR}/${_from})
  endif()
  add_custom_command(OUTPUT ${_out}
                     COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:${_tool}> -DSOURCE=${_src}
                             -DDIR=${ZV_FIXTURES_DIR} -DOUT=${_out}
                             -P ${CMAKE_CURRENT_SOURCE_DIR}/build_fixture.cmake
                     DEPENDS ${_src} ${_tool} ${_after} ${CMAKE_CURRENT_SOURCE_DIR}/build_fixture.cmake
                     COMMENT "Building test input ${_name}.har"
                     VERBATIM)
  list(APPEND _built ${_out})
endforeach()
add_custom_target(zv_fixtures ALL DEPENDS ${_built})
