/*
 * Maps the words a caller passes to the file status, file type and close-status enums, and gives
 * Bad for any word not in a list.
 */
#include "runctl/filewords.h"

#include "runctl/textutil.h"

namespace zv {

FileStatus fileStatusOf(ChView word) {
    if (sameWord(word, "old")) return FileStatus::Old;
    if (sameWord(word, "wro")) return FileStatus::Wro;
    if (sameWord(word, "new")) return FileStatus::New;
    if (sameWord(word, "nwk")) return FileStatus::Nwk;
    return FileStatus::Bad;
}

FileType fileTypeOf(ChView word) {
    if (sameWord(word, "header")) return FileType::Header;
    if (sameWord(word, "formatted")) return FileType::Formatted;
    if (sameWord(word, "unformatted")) return FileType::Unformatted;
    if (sameWord(word, "print")) return FileType::Print;
    return FileType::Bad;
}

CloseStatus closeStatusOf(ChView word) {
    // sameAs drops trailing blanks on both sides and then compares exactly, so "keep  " gives Keep
    // but "KEEP" gives Bad.
    if (word.sameAs("keep")) return CloseStatus::Keep;
    if (word.sameAs("delete")) return CloseStatus::Delete;
    return CloseStatus::Bad;
}

}  // namespace zv
