# Runs the README's further examples in the folder that the README's example
# left (scripts/example.sh): copy.sti, the editor's copy of model.har
# without PRIC, and rows.sti, the viewer's row-order text data file of it.
# Then the round trip that the documents promise: the viewer writes model.har
# as "ss" spreadsheets with the separators comma, blank and tab, and the
# editor reads each back ("ds" of sets.har, then "at") into arrays equal to
# model.har's, with their sets and element names (check_roundtrip.py).
# copy.sti runs again with "-log copy.log", as the README adds, and the
# README's quotes of model.qbp and model.csv are checked against the files:
# each line of a quote is a line of its file, in the order quoted (blank
# lines and blanks at the ends of lines aside).
#
#   cmake -DTALVEK=<talvekcon> -DQUIBEL=<quibelcon> -DHADUMP=<zv_hadump>
#         -DPYTHON=<python3> -DROUNDTRIP=<check_roundtrip.py>
#         -DREADME=<README.md>
#         -DWORKDIR=<the example's folder> -P run_readme_examples.cmake
cmake_minimum_required(VERSION 3.20)
set(_failed "")
# The separator answers: empty for the comma, "x" for a blank, a tab; and
# the line of SALE's sizes that each file must hold.
set(_sheet_names comma blank tab)
set(_sheet_comma_file sheet_comma.csv)
set(_sheet_comma_answer "")
set(_sheet_comma_sizes " 3,2, real spreadsheet")
set(_sheet_blank_file sheet_blank.ss)
set(_sheet_blank_answer "x")
set(_sheet_blank_sizes " 3 2  real spreadsheet")
set(_sheet_tab_file sheet_tab.ss)
set(_sheet_tab_answer "\t")
set(_sheet_tab_sizes " 3\t2\t real spreadsheet")
foreach(_name IN LISTS _sheet_names)
  file(WRITE "${WORKDIR}/sheet_${_name}.sti"
       "ss\n${_sheet_${_name}_answer}\n\nmodel.har\n${_sheet_${_name}_file}\nr\n")
endforeach()
foreach(_run "${TALVEK};copy" "${QUIBEL};rows" "${QUIBEL};sheet_comma" "${QUIBEL};sheet_blank" "${QUIBEL};sheet_tab")
  list(GET _run 0 _program)
  list(GET _run 1 _name)
  execute_process(COMMAND "${_program}" -sti ${_name}.sti WORKING_DIRECTORY "${WORKDIR}"
                  RESULT_VARIABLE _rc OUTPUT_FILE "${WORKDIR}/${_name}.out")
  if(NOT _rc EQUAL 0)
    string(APPEND _failed "-sti ${_name}.sti ended with ${_rc} (see ${WORKDIR}/${_name}.out)\n")
  endif()
endforeach()

foreach(_name IN LISTS _sheet_names)
  set(_file "${WORKDIR}/${_sheet_${_name}_file}")
  if(EXISTS "${_file}")
    file(READ "${_file}" _text)
    string(FIND "${_text}" "\n${_sheet_${_name}_sizes}" _at)
    if(_at EQUAL -1)
      string(APPEND _failed "${_file} has no line \"${_sheet_${_name}_sizes}\"\n")
    endif()
  else()
    string(APPEND _failed "no ${_file}\n")
  endif()
endforeach()
execute_process(COMMAND "${PYTHON}" "${ROUNDTRIP}" "${HADUMP}" "${TALVEK}" model.har --sets sets.har
                        sheet_comma.csv sheet_blank.ss sheet_tab.ss
                WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE _rc OUTPUT_VARIABLE _said ERROR_VARIABLE _said)
if(NOT _rc EQUAL 0)
  string(APPEND _failed "the spreadsheets do not read back:\n${_said}")
endif()

execute_process(COMMAND "${HADUMP}" new.har WORKING_DIRECTORY "${WORKDIR}"
                OUTPUT_VARIABLE _dump ERROR_QUIET)
string(REGEX MATCHALL "\narray [0-9]+ '[^']*'" _arrays "\n${_dump}")
string(REGEX REPLACE "\narray [0-9]+ " "" _arrays "${_arrays}")
if(NOT _arrays STREQUAL "'XXCR';'XXCD';'POP';'SALE';'XXHS'")
  string(APPEND _failed "new.har holds the arrays ${_arrays}\n")
endif()

file(REMOVE "${WORKDIR}/copy.log")
execute_process(COMMAND "${TALVEK}" -sti copy.sti -log copy.log WORKING_DIRECTORY "${WORKDIR}"
                RESULT_VARIABLE _rc OUTPUT_FILE "${WORKDIR}/copy_log.out")
if(NOT _rc EQUAL 0)
  string(APPEND _failed "-sti copy.sti -log copy.log ended with ${_rc}\n")
elseif(NOT EXISTS "${WORKDIR}/copy.log")
  string(APPEND _failed "-sti copy.sti -log copy.log wrote no copy.log\n")
else()
  file(READ "${WORKDIR}/copy.log" _log)
  string(FIND "${_log}" "(New Header Array file is 'new.har'.)" _at)
  if(_at EQUAL -1)
    string(APPEND _failed "copy.log does not hold the run's dialogue\n")
  endif()
endif()

# The README's quotes: the sentence before each, and the file it quotes.
file(READ "${README}" _readme)
foreach(_quote "from the summary at the head of `model.qbp`:|model.qbp"
               "One table of `model.qbp`:|model.qbp"
               "The same array in `model.csv`:|model.csv")
  string(FIND "${_quote}" "|" _bar)
  string(SUBSTRING "${_quote}" 0 ${_bar} _lead)
  math(EXPR _bar "${_bar} + 1")
  string(SUBSTRING "${_quote}" ${_bar} -1 _name)
  string(FIND "${_readme}" "${_lead}\n\n" _at)
  if(_at EQUAL -1 OR NOT EXISTS "${WORKDIR}/${_name}")
    string(APPEND _failed "no README quote after \"${_lead}\", or no ${_name}\n")
    continue()
  endif()
  string(LENGTH "${_lead}\n\n" _n)
  math(EXPR _at "${_at} + ${_n}")
  string(SUBSTRING "${_readme}" ${_at} -1 _block)
  string(REGEX MATCH "^(    [^\n]*\n|\n)*" _block "${_block}")
  file(READ "${WORKDIR}/${_name}" _text)
  string(REPLACE "\r" "" _text "\n${_text}")
  string(REGEX REPLACE " +\n" "\n" _text "${_text}")
  string(REPLACE "\n" ";" _lines "${_block}")
  set(_count 0)
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE " +$" "" _line "${_line}")
    if(_line STREQUAL "")
      continue()
    endif()
    string(SUBSTRING "${_line}" 4 -1 _line)  # the block's indent
    math(EXPR _count "${_count} + 1")
    string(FIND "${_text}" "\n${_line}\n" _p)
    if(_p EQUAL -1)
      string(APPEND _failed "${_name} has no line \"${_line}\" where the README quotes it\n")
      break()
    endif()
    math(EXPR _p "${_p} + 1")
    string(SUBSTRING "${_text}" ${_p} -1 _text)
  endforeach()
  if(_count LESS 5)
    string(APPEND _failed "the README quote after \"${_lead}\" has ${_count} lines\n")
  endif()
endforeach()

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
