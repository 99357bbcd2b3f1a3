#include "viewer/realtext.h"

#include "runctl/errtext.h"

namespace zv {

void RWR7TX(ChView, int, ChView, int, int, int, std::span<const int, 7>, std::span<float>, std::span<const int, 7>,
            int, ChView, std::span<float>, int, std::span<int, 7>, ChRef, ChView, int, int, int, int, const SetData&,
            int, ChListView, int, int& success, int, ChView, ChView, ChRef err) {
    success = 0;
    raise(err, "E-Not built", "RWR7TX");
}

}  // namespace zv
