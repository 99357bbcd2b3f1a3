# Runs a dialogue test program in a fresh folder holding copies of its input
# files, with the terminal answers coming through a pipe, and compares its
# exit code, its standard output and the files it wrote with golden files.
#
#   -DPROG=<program> -DWORKDIR=<folder> -DARGS=<arguments separated by |>
#   -DEXPECT_RC=<exit code> -DGOLDEN=<golden folder> -DCASE=<name>
#   -DINPUTDIR=<folder of input files> -DINPUTS=<input files, separated by |>
#   -DSTDIN=<file piped to the program's standard input, or empty>
#   -DFILES=<written files to compare, separated by |>
#
# The golden standard output is <CASE>.out; the golden copy of a written file
# F is <CASE>.<F>.  Files are compared byte for byte.
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
if(INPUTS)
  string(REPLACE "|" ";" _inputs "${INPUTS}")
  foreach(_f IN LISTS _inputs)
    file(COPY "${INPUTDIR}/${_f}" DESTINATION "${WORKDIR}")
  endforeach()
endif()
if(STDIN)
  set(_feed "${INPUTDIR}/${STDIN}")
else()
  set(_feed "${WORKDIR}/no-input")
  file(WRITE "${_feed}" "")
endif()

string(REPLACE "|" ";" _args "${ARGS}")
# Two commands make a pipeline: the program reads its terminal from a pipe.
execute_process(COMMAND "${CMAKE_COMMAND}" -E cat "${_feed}"
                COMMAND "${PROG}" ${_args}
                WORKING_DIRECTORY "${WORKDIR}"
                RESULTS_VARIABLE _rcs OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
list(GET _rcs 1 _rc)
set(_failed "")
if(NOT "${_rc}" STREQUAL "${EXPECT_RC}")
  string(APPEND _failed "exit code ${_rc}, expected ${EXPECT_RC}\n${_err}\n")
endif()

file(WRITE "${WORKDIR}/actual.out" "${_out}")
file(READ "${WORKDIR}/actual.out" _got HEX)
file(READ "${GOLDEN}/${CASE}.out" _want HEX)
if(NOT _got STREQUAL _want)
  string(APPEND _failed "standard output differs from ${GOLDEN}/${CASE}.out:\n${_out}\n")
endif()

if(FILES)
  string(REPLACE "|" ";" _files "${FILES}")
  foreach(_f IN LISTS _files)
    if(NOT EXISTS "${WORKDIR}/${_f}")
      string(APPEND _failed "file ${_f} was not written\n")
      continue()
    endif()
    file(READ "${WORKDIR}/${_f}" _got HEX)
    file(READ "${GOLDEN}/${CASE}.${_f}" _want HEX)
    if(NOT _got STREQUAL _want)
      file(READ "${WORKDIR}/${_f}" _text)
      string(APPEND _failed "${_f} differs from ${GOLDEN}/${CASE}.${_f}:\n${_text}\n")
    endif()
  endforeach()
endif()

if(_failed)
  message(FATAL_ERROR "${CASE}: ${_failed}")
endif()
