// A header array file whose values span the range of their data types, made
// at test time through the library's writers: so that a check that one path
// of the readers makes of the values and the other does not (a refusal of
// the most negative integers, of negative zero, of subnormal reals) meets a
// value it refuses.  Every array runs over several records, so that the
// readers take all but the first in large transfers (hafile/recordbatch.h);
// the first record of each holds plain values and the later ones the
// extremes, so that such a check fires on one path only: it makes the two
// reads differ whichever path lacks it.
#pragma once

#include <string>

namespace zvfuzz {

// Writes the file at `path`: an integer matrix ("2I") a column a record, a
// real matrix ("2R") two values a record, real arrays without sets
// ("RL"), with sets and element names and with sets but no element names
// ("RE"), in blocks of a few values, and strings ("1C") of the harness's
// full cell width, two a record.  False, with the error text in `problem`,
// when a writer refused.
bool writeRangeFile(const std::string& path, std::string& problem);

}  // namespace zvfuzz
