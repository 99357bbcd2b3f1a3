// Compares, record for record and byte for byte, the arrays that a program
// copied from one header array file to another.
//
//   zv_harecords FROM TO
//
// Every array of TO whose header does not begin "XX" must stand in FROM
// under the same header with the very same records (header record,
// description record, set records and data records; their data bytes).
// Exit code 0 when all agree and at least one array was compared, 1 when
// they do not, 2 when a file cannot be read.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/blockfile.h"
#include "platform/recfile.h"

namespace {

using Records = std::vector<std::string>;

// The records of each array of the file, by header in file order.
bool readArrays(const char* path, std::vector<std::pair<std::string, Records>>& arrays) {
    zv::plat::RecordFile f;
    if (f.open(path, zv::plat::Access::Read) != 0) return false;
    while (true) {
        int ios = f.beginRead();
        if (ios == -1) break;
        if (ios != 0) return false;
        std::string data(f.remaining(), '\0');
        if (!data.empty() && f.get(data.data(), data.size()) != 0) return false;
        if (f.endRead() != 0) return false;
        const bool begins = data.size() >= 4 && data.compare(0, 4, "    ") != 0;
        if (begins) arrays.push_back({data.substr(0, 4), {}});
        if (arrays.empty()) return false;
        arrays.back().second.push_back(std::move(data));
    }
    f.close(false);
    return true;
}

bool reserved(const std::string& h) {
    return h.size() >= 2 && (h[0] == 'X' || h[0] == 'x') && (h[1] == 'X' || h[1] == 'x');
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zv_harecords FROM TO\n");
        return 2;
    }
    std::vector<std::pair<std::string, Records>> from, to;
    if (!readArrays(argv[1], from) || !readArrays(argv[2], to)) {
        std::fprintf(stderr, "zv_harecords: cannot read the files\n");
        return 2;
    }
    std::map<std::string, const Records*> byHeader;
    for (const auto& [h, r] : from) byHeader.emplace(h, &r);
    int compared = 0;
    for (const auto& [h, r] : to) {
        if (reserved(h)) continue;
        const auto it = byHeader.find(h);
        if (it == byHeader.end()) {
            std::printf("array '%s' is not on %s\n", h.c_str(), argv[1]);
            return 1;
        }
        if (*it->second != r) {
            std::printf("array '%s' differs in its records\n", h.c_str());
            return 1;
        }
        ++compared;
    }
    std::printf("%d arrays with the same records\n", compared);
    return compared > 0 ? 0 : 1;
}
