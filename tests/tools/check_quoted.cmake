# Checks that a document quotes example files exactly: each file F of
# FILES must stand in DOC as the line "... (LINK/F):", an empty line and a
# fenced block that holds the file byte for byte.  With ALL, the document
# must hold no other such quoted block under LINK, so every example it shows
# is a file that the tests run.
#
#   cmake -DDOC=<file.md> -DDIR=<folder of the files> -DLINK=<link prefix>
#         -DFILES=<name;name...> [-DALL=1] -P check_quoted.cmake
cmake_minimum_required(VERSION 3.20)
file(READ "${DOC}" _doc)
set(_failed "")
foreach(_name IN LISTS FILES)
  file(READ "${DIR}/${_name}" _text)
  if(NOT _text MATCHES "\n$")
    string(APPEND _failed "${DIR}/${_name} does not end with a line end\n")
  endif()
  string(FIND "${_doc}" "](${LINK}/${_name}):\n\n```\n${_text}```\n" _at)
  if(_at EQUAL -1)
    string(APPEND _failed "${DOC} does not quote ${LINK}/${_name} as it stands\n")
  endif()
endforeach()
if(ALL)
  string(REGEX MATCHALL "\\(${LINK}/[^)]+\\):\n\n```" _blocks "${_doc}")
  list(LENGTH _blocks _quoted)
  list(LENGTH FILES _files)
  if(NOT _quoted EQUAL _files)
    string(APPEND _failed "${DOC} quotes ${_quoted} blocks under ${LINK}/, but there are ${_files} files\n")
  endif()
endif()
if(_failed)
  message(FATAL_ERROR "${_failed}")
endif()
