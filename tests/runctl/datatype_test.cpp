#include "runctl/datatype.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

struct TypeCase {
    const char* code;
    DataType type;
    bool real, sevenD, matrix;
    char kind;
};

// Every code reads as its type and is written back as it stands; the
// predicates sort the five file types as the file layout does.
TEST(DataType, EachCodeParsesWritesAndSorts) {
    const TypeCase cases[] = {
        {"2I", DataType::IntMatrix, false, false, true, 'i'}, {"2R", DataType::RealMatrix, true, false, true, 'r'},
        {"RL", DataType::Real, true, true, false, 'r'},       {"RE", DataType::RealSets, true, true, false, 'r'},
        {"1C", DataType::Strings, false, false, true, 'c'},   {"WR", DataType::AnyReal, false, false, false, ' '},
        {"DK", DataType::Unknown, false, false, false, ' '},
    };
    for (const TypeCase& c : cases) {
        const ChView code(c.code, 2);
        EXPECT_EQ(dataTypeOf(code), c.type) << c.code;
        EXPECT_EQ(dataTypeCode(c.type).sv(), code.sv()) << c.code;
        EXPECT_EQ(isReal(c.type), c.real) << c.code;
        EXPECT_EQ(isSevenD(c.type), c.sevenD) << c.code;
        EXPECT_EQ(isMatrix(c.type), c.matrix) << c.code;
        EXPECT_EQ(kindLetter(c.type), c.kind) << c.code;
    }
}

// Trailing blanks do not count; case, leading blanks and any other text do.
TEST(DataType, OtherTextsAreBad) {
    EXPECT_EQ(dataTypeOf("RE  "), DataType::RealSets);
    for (ChView bad : {ChView("re"), ChView("2i"), ChView(" RE"), ChView("R"), ChView("  "), ChView(""), ChView("RLX"),
                       ChView("3I")})
        EXPECT_EQ(dataTypeOf(bad), DataType::Bad) << bad.str();
    EXPECT_EQ(dataTypeCode(DataType::Bad).sv(), "  ");
    EXPECT_EQ(kindLetter(DataType::Bad), ' ');
}

}  // namespace
