// The body of the fuzz target for text data files, shared by its libFuzzer
// entry point and the replay program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zvfuzz {

// Writes the bytes to a scratch file and reads it as a text data file, once
// in recovery and once in non-recovery mode: each amount-of-data line in
// turn (with three defined sets for coefficients), then the values of the
// array it describes into caller arrays with guard cells; the first line of
// the bytes also goes to the argument-list analyser.  Returns normally for
// any input; a broken contract (a value stored outside the room given, a
// size or argument the reader should have refused, an error text of neither
// kind) throws Broken (fuzzcommon.h).
void runOneText(const std::uint8_t* data, std::size_t size);

}  // namespace zvfuzz
