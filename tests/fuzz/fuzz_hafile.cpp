// libFuzzer entry point: every input is a header array file to be read
// (see harness.h).
#include <cstddef>
#include <cstdint>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zvfuzz::runOne(data, size);
    return 0;
}
