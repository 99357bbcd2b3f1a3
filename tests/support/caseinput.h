// The header array file a scenario case examines, for tests that check the
// case's golden files against it: the built input its `inputs` list names
// first, or else its own in.<name>.har (see tests/tools/run_scenario.cmake).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zvtest {

inline std::filesystem::path caseHeaderArrayInput(const std::filesystem::path& caseDir) {
    namespace fs = std::filesystem;
    std::ifstream list(caseDir / "inputs");
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string name, built;
        if (!(words >> name)) continue;
        if (!(words >> built)) built = name;
        if (fs::path(built).extension() == ".har") return fs::path(ZV_FIXTURES_DIR) / built;
    }
    for (const auto& f : fs::directory_iterator(caseDir)) {
        const std::string name = f.path().filename().string();
        if (name.rfind("in.", 0) == 0 && f.path().extension() == ".har") return f.path();
    }
    return {};
}

}  // namespace zvtest
