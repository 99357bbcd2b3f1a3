/*
 * Writes the comment block that introduces one array in the output file. It writes a blank comment
 * line, then a line with the element type word, the size text from QVCXSZ and the header name,
 * then the long name and the coefficient text when they are not blank. Each line after the first
 * is written only while err is still clear, so the first failure stops the block, and that failure
 * is passed on under QBTCTX.
 */
#include "viewer/commentblock.h"

#include <string>

#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/numtext.h"

namespace zv {

namespace {

constexpr ChView NAME = "QBTCTX";

// A comment line, which stays one however long its size text or long name.
void put(int unit, ChView t1, ChView t2, ChView s1, ChView s2, ChView s3, ChRef err) {
    writeComment("u", unit, t1, t2, "\\x", s1, s2, s3, err);
}

}  // namespace

void QBTCTX(int unit, ChView header, std::span<const int, MAXDIM> sizes, ChView dataType, ChView longName,
            ChView coefficientText, ChRef err) {
    ChView word;
    // Any real data type gives "Real", the integer matrix type "Integer" and strings "Character".
    // Any other type raises an internal error before a line is written.
    if (isReal(dataTypeOf(dataType)))
        word = "! Real";
    else if (dataTypeOf(dataType) == DataType::IntMatrix)
        word = "! Integer";
    else if (dataTypeOf(dataType) == DataType::Strings)
        word = "! Character";
    else {
        raiseInternal(err, "E-Unexpected type", NAME);
        return;
    }
    int nd = -1;
    Chars<40> size;
    int length = 0;
    QVCXSZ(nd, sizes, size, length, err);
    if (passOn(err, NAME)) return;
    // Only the first length characters of the 40-character buffer hold the size text.
    const ChView s = size.view().sub(0, std::size_t(length));
    put(unit, " %s", "\\x", "!", " ", " ", err);
    if (!isErr(err)) put(unit, " %t array of size %s ", "from header \"%s\"", word, s, header, err);
    if (!isErr(err) && !longName.blank()) {
        // The long name takes two comment lines: a lead-in sentence, then the name in quotes
        // followed by a lone "!" line.
        put(unit, " %s\\n %s Long name of this array is", "\\x", "!", "!", " ", err);
        if (!isErr(err)) put(unit, " %s '%t'.\\n %s", "\\x", "!", longName, "!", err);
    }
    if (!isErr(err) && !coefficientText.blank()) {
        put(unit, " %s\\n %s Coefficient from which this array was written", "\\x", "!", "!", " ", err);
        // No comment: the coefficient line of the amount-of-data
        // information, which the record length keeps whole.
        if (!isErr(err))
            QVTOG("u", unit, " coefficient %t", "\\x", "\\x", coefficientText, " ", " ", 0, 0, 0.0f, 0.0f, err);
    }
    passOn(err, NAME);
}

}  // namespace zv
