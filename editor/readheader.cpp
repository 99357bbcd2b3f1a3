#include "editor/readheader.h"
#include "runctl/errtext.h"

namespace zv {

void TVRDH(ArrayMod&, int, ChView, char, int, ChRef, int, std::span<int>, ChRef, int&, int, int, int, bool, bool&, int&, ChRef, bool&, int, ChList, std::span<int>, ChList, std::span<int>, std::span<int>, bool& found, bool& read, ChRef err) {
    found = read = false;
    raise(err, "E-Command not available in this build", "TVRDH");
}

}  // namespace zv
