/*
 * Maps each data type to its two-character code and back through one table, so the two directions
 * always agree; a code not in the table reads as Bad.
 */
#include "runctl/datatype.h"

namespace zv {

namespace {

struct TypeCode {
    DataType type;
    ChView code;
};

constexpr TypeCode CODES[] = {
    {DataType::IntMatrix, "2I"}, {DataType::RealMatrix, "2R"}, {DataType::Real, "RL"}, {DataType::RealSets, "RE"},
    {DataType::Strings, "1C"},   {DataType::AnyReal, "WR"},    {DataType::Unknown, "DK"},
};

}  // namespace

DataType dataTypeOf(ChView code) {
    for (const TypeCode& c : CODES)
        if (code.sameAs(c.code)) return c.type;
    return DataType::Bad;
}

ChView dataTypeCode(DataType t) {
    for (const TypeCode& c : CODES)
        if (c.type == t) return c.code;
    // Bad has no row, so it falls through to two blanks.
    return "  ";
}

}  // namespace zv
