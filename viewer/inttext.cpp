#include "viewer/inttext.h"

#include "runctl/errtext.h"

namespace zv {

void RWI2TX(ChView, int, ChRef, int, std::span<int>, ChView, int, int, int, int, int, int, int, int, int, ChView,
            std::span<const int>, int, ChListView, ChListView, std::span<const int>, int, ChListView, int,
            int& success, int, ChView, ChView, ChRef err) {
    success = 0;
    raise(err, "E-Not built", "RWI2TX");
}

}  // namespace zv
