# Runs the README's further examples in the folder that the README's example
# left (scripts/example.sh): copy.sti, the editor's copy of model.har
# without PRIC, and rows.sti, the viewer's row-order text data file of it.
#
#   cmake -DTALVEK=<talvekcon> -DQUIBEL=<quibelcon> -DHADUMP=<zv_hadump>
#         -DWORKDIR=<the example's folder> -P run_readme_examples.cmake
cmake_minimum_required(VERSION 3.20)
set(_failed "")
foreach(_run "${TALVEK};copy" "${QUIBEL};rows")
  list(GET _run 0 _program)
  list(GET _run 1 _name)
  execute_process(COMMAND "${_program}" -sti ${_name}.sti WORKING_DIRECTORY "${WORKDIR}"
                  RESULT_VARIABLE _rc OUTPUT_FILE "${WORKDIR}/${_name}.out")
  if(NOT _rc EQUAL 0)
    string(APPEND _failed "-sti ${_name}.sti ended with ${_rc} (see ${WORKDIR}/${_name}.out)\n")
  endif()
endforeach()

execute_process(COMMAND "${HADUMP}" new.har WORKING_DIRECTORY "${WORKDIR}"
                OUTPUT_VARIABLE _dump ERROR_QUIET)
string(REGEX MATCHALL "\narray [0-9]+ '[^']*'" _arrays "\n${_dump}")
string(REGEX REPLACE "\narray [0-9]+ " "" _arrays "${_arrays}")
if(NOT _arrays STREQUAL "'XXCR';'XXCD';'POP';'SALE';'XXHS'")
  string(APPEND _failed "new.har holds the arrays ${_arrays}\n")
endif()

set(_row "${WORKDIR}/model.row")
if(NOT EXISTS "${_row}")
  string(APPEND _failed "no model.row\n")
else()
  file(READ "${_row}" _text)
  foreach(_h "POP " PRIC SALE)
    string(FIND "${_text}" "header \"${_h}\"" _at)
    if(_at EQUAL -1)
      string(APPEND _failed "model.row has no array ${_h}\n")
    endif()
  endforeach()
endif()
if(_failed)
  message(FATAL_ERROR "${_failed}")
endif()
