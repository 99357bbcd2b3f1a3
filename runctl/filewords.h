// The file status and type words that every opener, closer and reader of
// creation information takes: matched without regard to case but with the
// word's exact length (a word padded with blanks is not one of them).
//   status  "old", "wro", "new", "nwk"
//   type    "header", "formatted", "unformatted", "print" (the open's form
//           words "formatted" and "unformatted" are two of them)
// The close-status words "keep" and "delete" follow a rule of their own: in
// lower case only, trailing blanks aside, for every closer (`CLFILE`,
// `CLSEQ`, `CLNWHF`), so that a word one closer takes is never refused by
// the close it hands on to.
#pragma once

#include "fixtext.h"

namespace zv {

enum class FileStatus { Old, Wro, New, Nwk, Bad };
enum class FileType { Header, Formatted, Unformatted, Print, Bad };
enum class CloseStatus { Keep, Delete, Bad };

FileStatus fileStatusOf(ChView word);
FileType fileTypeOf(ChView word);
CloseStatus closeStatusOf(ChView word);

}  // namespace zv
