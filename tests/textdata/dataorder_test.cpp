#include "textdata/dataorder.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Each word reads as its order and is written back as it stands; anything
// else is Bad (trailing blanks aside).
TEST(DataOrder, WordsParseAndWriteBack) {
    const std::pair<const char*, DataOrder> cases[] = {{"row", DataOrder::Row},
                                                       {"col", DataOrder::Col},
                                                       {"sso", DataOrder::Sheet},
                                                       {"sse", DataOrder::SheetLabels}};
    for (const auto& [word, order] : cases) {
        EXPECT_EQ(dataOrderOf(ChView(word, 3)), order) << word;
        EXPECT_EQ(orderWord(order).sv(), word);
    }
    EXPECT_EQ(dataOrderOf("row  "), DataOrder::Row);
    for (ChView bad : {ChView("ROW"), ChView(" row"), ChView("ro"), ChView("   "), ChView("xxx"), ChView("lbl"),
                       ChView("ss"), ChView("")})
        EXPECT_EQ(dataOrderOf(bad), DataOrder::Bad) << bad.str();
    EXPECT_EQ(orderWord(DataOrder::Bad).sv(), "   ");
}

}  // namespace
