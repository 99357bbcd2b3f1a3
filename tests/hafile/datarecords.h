// Data records for tests: built by hand with the 4-byte length prefix, and
// taken apart again from the bytes of a file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "hafile_fixture.h"

namespace hatest {

// A record with the 4-byte prefix (as the data records are written).
inline std::string rec4(std::string_view data) {
    const std::uint64_t n = data.size();
    std::string s;
    const std::uint64_t c = n * 4 + 3;
    for (int i = 0; i < 4; ++i) s += char(c >> (8 * i));
    s += data;
    const std::uint64_t t = n + 4;
    const int tb = zv::plat::lengthCodeSize(t);
    const std::uint64_t tc = t * 4 + std::uint64_t(tb - 1);
    for (int i = tb - 1; i >= 0; --i) s += char(tc >> (8 * i));
    return s;
}

inline std::string ints(std::initializer_list<std::int32_t> vs) {
    std::string s;
    for (auto v : vs) s += int4(v);
    return s;
}

inline std::string real4(float v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

struct Record {
    int prefixBytes;
    std::string data;
    std::int32_t intAt(std::size_t off) const {
        std::int32_t v;
        std::memcpy(&v, data.data() + off, 4);
        return v;
    }
};

// The records of a record file (mark first), in the length form.
inline std::vector<Record> splitRecords(const std::string& file) {
    std::vector<Record> out;
    std::size_t p = 1;
    while (p < file.size()) {
        const auto b0 = static_cast<unsigned char>(file[p]);
        const int nb = (b0 & 3) + 1;
        std::uint64_t code = 0;
        for (int i = nb - 1; i >= 0; --i) code = (code << 8) | static_cast<unsigned char>(file[p + i]);
        const std::uint64_t len = code >> 2;
        out.push_back({nb, file.substr(p + nb, len)});
        p += nb + len + zv::plat::lengthCodeSize(len + nb);
    }
    return out;
}

}  // namespace hatest
