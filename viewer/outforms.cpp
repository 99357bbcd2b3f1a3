/*
 * Finds a data format's row by comparing its letters with each row's.
 */
#include "viewer/outforms.h"

namespace zv {

const OutputForm* outputForm(ChView dftopt) {
    for (const OutputForm& f : OUTPUT_FORMS)
        if (ChView(f.dftopt).sameAs(dftopt)) return &f;
    return nullptr;
}

}  // namespace zv
