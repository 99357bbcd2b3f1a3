# Runs the text data file examples of docs/textdata/ through the real
# talvekcon and checks what it writes: for each example <name>, in the order
# given, the editor makes <name>.har with the command `at` from <name>.txt,
# answering from <name>.sti when the folder holds one, else from the plain
# stored input of matrix.sti for that name.  The run must end with exit code
# 0, and the dump of <name>.har (zv_hadump, the creation information left
# out: it holds the date) must equal GOLDEN/<name>.dump.  Every .txt of the
# folder must be one of the examples, so none goes unchecked.  The examples
# run in one scratch folder, so a later one may use a file an earlier one
# made (sets.har).
#
#   cmake -DTALVEK=<talvekcon> -DHADUMP=<zv_hadump> -DEXAMPLES=<folder>
#         -DGOLDEN=<folder> -DWORKDIR=<scratch> -DNAMES=<name;name...>
#         -P run_textdata_examples.cmake
#
# On a difference the dump got is left in WORKDIR/got/<name>.dump (copy it
# to GOLDEN to make a golden file).
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}/got")
file(GLOB _files "${EXAMPLES}/*")
file(COPY ${_files} DESTINATION "${WORKDIR}")
find_program(_diff diff)
set(_failed "")

file(GLOB _texts RELATIVE "${EXAMPLES}" "${EXAMPLES}/*.txt")
foreach(_t IN LISTS _texts)
  string(REGEX REPLACE "\\.txt$" "" _name "${_t}")
  if(NOT _name IN_LIST NAMES)
    string(APPEND _failed "${EXAMPLES}/${_t} is not among the examples run\n")
  endif()
endforeach()

# The creation information (the first arrays, up to the next "array" line)
# holds the date: it is left out of the comparison.
function(_dump har out)
  execute_process(COMMAND "${HADUMP}" "${har}" RESULT_VARIABLE _rc OUTPUT_VARIABLE _text ERROR_QUIET)
  string(REGEX REPLACE "array [0-9]+ 'XXC[RD]' type 1C\n(  [^\n]*\n)*" "" _text "${_text}")
  file(WRITE "${out}" "${_text}")
  set(_dump_rc ${_rc} PARENT_SCOPE)
endfunction()

file(READ "${EXAMPLES}/matrix.sti" _plain)
foreach(_name IN LISTS NAMES)
  set(_sti "${_name}.sti")
  if(NOT EXISTS "${EXAMPLES}/${_sti}")
    string(REPLACE "matrix" "${_name}" _text "${_plain}")
    file(WRITE "${WORKDIR}/${_sti}" "${_text}")
  endif()
  execute_process(COMMAND "${TALVEK}" -sti "${_sti}" WORKING_DIRECTORY "${WORKDIR}"
                  RESULT_VARIABLE _rc OUTPUT_FILE "${WORKDIR}/${_name}.out" ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    string(APPEND _failed "talvekcon -sti ${_sti} ended with ${_rc} (see ${WORKDIR}/${_name}.out)\n")
    continue()
  endif()
  _dump("${WORKDIR}/${_name}.har" "${WORKDIR}/got/${_name}.dump")
  if(NOT _dump_rc EQUAL 0)
    string(APPEND _failed "zv_hadump failed on ${_name}.har\n")
    continue()
  endif()
  if(NOT EXISTS "${GOLDEN}/${_name}.dump")
    string(APPEND _failed "no golden dump ${GOLDEN}/${_name}.dump\n")
    continue()
  endif()
  file(READ "${WORKDIR}/got/${_name}.dump" _got)
  file(READ "${GOLDEN}/${_name}.dump" _want)
  if(NOT _got STREQUAL _want)
    set(_d "")
    if(_diff)
      execute_process(COMMAND "${_diff}" -u "${GOLDEN}/${_name}.dump" "${WORKDIR}/got/${_name}.dump" OUTPUT_VARIABLE _d)
    endif()
    string(APPEND _failed "${_name}.har is not what ${GOLDEN}/${_name}.dump holds\n${_d}")
  endif()
endforeach()
if(_failed)
  message(FATAL_ERROR "${_failed}")
endif()
