/*
 * One table pairs each order with its word and is searched linearly both ways, so a word not in it
 * gives Bad and Bad gives blanks.
 */
#include "textdata/dataorder.h"

namespace zv {

namespace {

struct OrderWord {
    DataOrder order;
    ChView word;
};

constexpr OrderWord WORDS[] = {
    {DataOrder::Row, "row"}, {DataOrder::Col, "col"}, {DataOrder::Sheet, "sso"}, {DataOrder::SheetLabels, "sse"}};

}  // namespace

DataOrder dataOrderOf(ChView word) {
    for (const OrderWord& w : WORDS)
        if (word.sameAs(w.word)) return w.order;
    return DataOrder::Bad;
}

ChView orderWord(DataOrder o) {
    for (const OrderWord& w : WORDS)
        if (w.order == o) return w.word;
    return "   ";
}

}  // namespace zv
