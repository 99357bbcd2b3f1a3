// The body of the fuzz target for header array files, shared by the libFuzzer
// entry point and the replay program that runs the kept inputs as tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zvfuzz {

// Writes the bytes to a scratch file, opens it as an old header array file
// and runs the listing and every typed reader over each header found, with
// caller arrays of fixed, bounded sizes.  Returns normally for any input; a
// broken contract of a reader (a success that claims more than the room
// given, an error text of neither kind) throws Broken (fuzzcommon.h); the
// next call starts afresh all the same.  Given `transcript`, it
// appends there what the reads gave, in their order: every error text, every
// console line and, after each success, what the reader returned (so that
// two runs over one input can be compared).
void runOne(const std::uint8_t* data, std::size_t size, std::string* transcript = nullptr);

}  // namespace zvfuzz
