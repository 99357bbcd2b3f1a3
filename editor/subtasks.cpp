// The sub-commands m, ed, is and wp as the sub-command table calls them: each
// hands its routine the parts of the array in memory that it may see or
// change.
#include <array>
#include <span>

#include "editor/examine.h"
#include "editor/increase.h"
#include "editor/modify.h"
#include "editor/subcommands.h"
#include "editor/writepart.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/sizedialog.h"

namespace zv {

void subModify(EditorRun& run, MemArray& mem, SubOutcome&, ChRef err) {
    // A copy of the sizes: the modifier changes only values.
    const auto entry = run.headmod.newSizes(mem.MEMENT);
    const std::array<int, MAXDIM> sizes{entry[0], entry[1], entry[2], entry[3], entry[4], entry[5], entry[6]};
    TVMA(run.arraymod, MAXDIM, mem.ND, sizes, run.headmod.dataType(mem.MEMENT), run.OLDUN, run.OLDOPN, run.EXTUN,
         run.EXTNAM, err);
}

void subExamine(EditorRun& run, MemArray& mem, SubOutcome&, ChRef err) {
    TVED(run.arraymod, run.display, run.headmod.dataType(mem.MEMENT), MAXDIM, mem.ND, run.headmod.newSizes(mem.MEMENT),
         run.PAUSES, err);
}

void subIncrease(EditorRun& run, MemArray& mem, SubOutcome&, ChRef err) {
    // A refused increase leaves the array as it was, its set information
    // with it.
    bool increased = false;
    TVIS(run.arraymod, MAXDIM, mem.ND, run.headmod.newSizes(mem.MEMENT), run.headmod.dataType(mem.MEMENT), increased,
         err);
    if (!isErr(err) && increased) mem.SETINF = false;
}

void subWritePart(EditorRun& run, MemArray& mem, SubOutcome& outcome, ChRef err) {
    HeadMod& hm = run.headmod;
    ArrayMod& am = run.arraymod;
    const auto sizes = hm.newSizes(mem.MEMENT);
    std::copy(sizes.begin(), sizes.end(), mem.SIZES.begin());
    mem.DATTP = hm.dataType(mem.MEMENT);
    bool written = false;
    TVWRP(run.NEWUN, hm.newHeader(mem.MEMENT), hm.dataType(mem.MEMENT), hm.newLongName(mem.MEMENT), MAXDIM, mem.ND,
          sizes, std::span<const int>(am.intar.data(), static_cast<std::size_t>(am.MMINT)),
          std::span<const float>(am.WKREAL.data(), static_cast<std::size_t>(am.MMREAL)), am.wkchar(), "MMCHAR", written,
          run.MMRLR, err);
    if (isErr(err)) return;
    if (written) {
        outcome = SubOutcome::Written;
        return;
    }
    QVTO("\\n (Continue with the same data.)", err);
}

}  // namespace zv
