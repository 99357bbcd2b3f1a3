// NOT YET BUILT: the GAMS writers are placeholders that refuse the array;
// the labelled print branch replaces this file.
#include "viewer/gams.h"

#include "runctl/errtext.h"

namespace zv {

void KVWRIG(int, ChView, int, std::span<const int, 7>, std::span<const float>, std::span<const int>, ChView,
            std::span<const int, 7>, int, ChListView, std::span<const int>, ChListView, std::span<const int>, int,
            ChListView, int, int, int, ChList, int, ChView, ChRef err) {
    raise(err, "E-GAMS output not available", "KVWRIG");
}

void KVWSEG(int, int, int, ChListView, std::span<const int>, ChListView, std::span<const int>, int, ChListView,
            ChRef err) {
    raise(err, "E-GAMS output not available", "KVWSEG");
}

}  // namespace zv
