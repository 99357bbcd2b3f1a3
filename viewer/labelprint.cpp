// NOT YET BUILT: the labelled print is a placeholder that refuses the
// array; the labelled print branch replaces this file.
#include "viewer/labelprint.h"

#include "runctl/errtext.h"

namespace zv {

void OUTHAR(int, ChView, ChView, ChView, std::span<const int, 7>, int, int, int, int, std::span<const float>, int,
            std::span<const int>, int, ChListView, int, int, ChRef, int, int, int&, int&, ChRef err) {
    raise(err, "E-Labelled print not available", "OUTHAR");
}

}  // namespace zv
