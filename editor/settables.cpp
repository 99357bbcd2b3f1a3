#include "editor/settables.h"

#include <new>

namespace zv {

void allocateSetTables(SetTables& st, bool& ok) {
    ok = false;
    try {
        st.MDSTNM = CharTable(12, 1);
        st.MDSTPT.assign(2, 0);
        st.DSMMEL = CharTable(12, 1);
    } catch (const std::bad_alloc&) {
        return;
    }
    st.MXDSET = 1;
    st.MXDSEL = 1;
    st.NDSET = 0;
    st.NDSEL = 0;
    st.MDSTPT[0] = 0;
    ok = true;
}

}  // namespace zv
