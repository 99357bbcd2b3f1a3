// libFuzzer entry point: every input is a text data file to be read (see
// textharness.h).
#include <cstddef>
#include <cstdint>

#include "textharness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zvfuzz::runOneText(data, size);
    return 0;
}
