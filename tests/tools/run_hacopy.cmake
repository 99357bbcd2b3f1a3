# End-to-end test of the header array tools in a fresh folder:
#
#   -DHAMAKE=<zv_hamake> -DHACOPY=<zv_hacopy> -DHADUMP=<zv_hadump>
#   -DGOLDEN=<expected dump> -DWORKDIR=<scratch folder>
#
# hamake writes a file of every data type, hacopy copies it, hadump dumps
# both.  The two dumps must be equal and equal to the golden dump, and the
# copy must be the original byte for byte.  The dumps are left in the scratch
# folder (all.dump, copy.dump) for a look after a failure.
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")

set(_failed "")
function(run _name)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORKDIR}"
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(NOT _rc STREQUAL "0")
    message(FATAL_ERROR "${_name} ended with ${_rc}:\n${_out}\n${_err}")
  endif()
  set(${_name}_out "${_out}" PARENT_SCOPE)
endfunction()

run(make "${HAMAKE}" all.har)
run(copy "${HACOPY}" all.har copy.har)
run(dump1 "${HADUMP}" all.har)
run(dump2 "${HADUMP}" copy.har)
file(WRITE "${WORKDIR}/all.dump" "${dump1_out}")
file(WRITE "${WORKDIR}/copy.dump" "${dump2_out}")

if(NOT dump1_out STREQUAL dump2_out)
  string(APPEND _failed "the dump of the copy differs from the dump of the original (see ${WORKDIR})\n")
endif()
file(READ "${GOLDEN}" _golden)
if(NOT dump1_out STREQUAL _golden)
  string(APPEND _failed "the dump differs from ${GOLDEN}:\n${dump1_out}\n")
endif()
file(READ "${WORKDIR}/all.har" _a HEX)
file(READ "${WORKDIR}/copy.har" _b HEX)
if(NOT _a STREQUAL _b)
  string(APPEND _failed "the copy is not the original byte for byte\n")
endif()
if(_failed)
  message(FATAL_ERROR "${_failed}")
endif()
