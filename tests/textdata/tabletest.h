// Shared helpers of the table tests: template arrays and golden files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "runctl/fixtext.h"
#include "textdata/tablepage.h"

namespace zvtest {

// Three template arrays of five 200-character lines.
struct Templates {
    zv::CharTable page{200, 5}, footer{200, 5}, block{200, 5};
    zv::TableTemplates t;

    Templates() {
        t.page.lines = page.list();
        t.footer.lines = footer.list();
        t.block.lines = block.list();
    }
    static void set(zv::CharTable& tab, zv::TemplateLines& tl, std::initializer_list<const char*> lines) {
        tl.used = 0;
        for (const char* l : lines) tab[static_cast<std::size_t>(tl.used++)].assign(zv::ChView(std::string_view(l)));
    }
    void pages(std::initializer_list<const char*> l) { set(page, t.page, l); }
    void footers(std::initializer_list<const char*> l) { set(footer, t.footer, l); }
    void blocks(std::initializer_list<const char*> l) { set(block, t.block, l); }
};

// Compares `actual` with the golden file tests/textdata/golden/<name>.
// ZV_UPDATE_GOLDEN=1 writes the file instead.
inline void expectGolden(const std::string& name, const std::string& actual) {
    // Not __FILE__: a compiler cache may make it relative to the build folder.
    const auto path = std::filesystem::path(ZV_SOURCE_DIR) / "tests/textdata/golden" / name;
    if (std::getenv("ZV_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << actual;
    }
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f.good()) << "missing golden file " << path;
    std::ostringstream s;
    s << f.rdbuf();
    EXPECT_EQ(actual, s.str()) << "differs from " << path;
}

}  // namespace zvtest
