# Builds one test input from its readable source (see fixtures.cmake), quietly
# unless the tool fails.
#
#   cmake -DTOOL=<zv_habuild or zv_harecipe> -DSOURCE=<.dump or .recipe>
#         -DDIR=<built inputs> -DOUT=<file> -P build_fixture.cmake
file(MAKE_DIRECTORY "${DIR}")
if(SOURCE MATCHES "\\.recipe$")
  set(_command "${TOOL}" "${SOURCE}" "${DIR}" "${OUT}")
else()
  set(_command "${TOOL}" "${SOURCE}" "${OUT}")
endif()
execute_process(COMMAND ${_command} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${SOURCE} does not build (${_rc}):\n${_out}${_err}")
endif()
