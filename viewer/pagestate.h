// The page state of the labelled print file, shared by the labelled writers
// when new pages start only when needed (option FNP).
#pragma once

namespace zv {

struct PageState {
    int pageNumber = 0;
    int linesUsed = 0;  // lines used on the current page
};

}  // namespace zv
