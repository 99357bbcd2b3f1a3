// NOT YET BUILT: the labelled display with element names is a placeholder
// that refuses the array; the labelled print branch replaces this file.
#include "viewer/labelsets.h"

#include "runctl/errtext.h"

namespace zv {

void KVDSP(ChView, int, ChView, std::span<const float>, std::span<const int>, ChView, int, std::span<const int, 7>,
           std::span<const int, 7>, std::span<const int, 7>, std::span<const int, 7>, std::span<const int, 7>,
           std::span<const int, 7>, std::span<const int, 7>, int, ChListView, ChListView, std::span<const int>, int,
           ChListView, int, ChListView, int, int, int, int&, int&, int, int, int&, int, int, ChView,
           std::span<float>, int, ChView, std::span<int>, ChRef err) {
    raise(err, "E-Labelled display not available", "KVDSP");
}

}  // namespace zv
