// The settings load over arbitrary file content, and the save's round trip:
// whatever was loaded, saved and loaded again, is the same schedule.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/fakes.h"

using namespace bemo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing::Bench bench;
    bench.file.content = std::string(reinterpret_cast<const char*>(data), size);
    bench.clock.SetTimeOfDay(12, 0);

    TdataM tray(bench.Env());
    tray.LoadSettings(true, true);
    for (const auto& e : tray.alList)
        if (e->mode == AM_NONE && e->bstop == 1) std::abort();

    TdataM dialog(bench.Env());
    dialog.LoadSettings(true, false);
    if (tray.alList.size() > dialog.alList.size()) std::abort();
    if (!dialog.alList.empty() && dialog.curAl != dialog.alList.back().get()) std::abort();

    const Outcome saved = dialog.SaveEntries();
    if (!saved) return 0; // refused: the file holds what it held
    // A save never erases entry sections that the load could not see.
    if (dialog.UnseenEntries() > 0) std::abort();
    // Sections named "ALSET..." but not "ALSET_..." are not erased by the
    // save and stay where they were; the saved entries follow them.
    TdataM again(bench.Env());
    again.LoadSettings(true, false);
    if (again.alList.size() < dialog.alList.size()) std::abort();
    const size_t kept = again.alList.size() - dialog.alList.size();
    for (size_t i = 0; i < dialog.alList.size(); ++i) {
        const TalRec& x = *dialog.alList[i];
        const TalRec& y = *again.alList[kept + i];
        if (x.mode != y.mode || x.bstop != y.bstop || x.ibrmts != y.ibrmts) std::abort();
        if (x.mode == AM_REMIND && (x.irmts != y.irmts || x.iwrmts != y.iwrmts)) std::abort();
        if (x.sremind != y.sremind || x.srmpic != y.srmpic || x.srunprg != y.srunprg) std::abort();
        if (std::fabs(x.dtm1 - y.dtm1) > 1.0 / 86400.0 || std::fabs(x.dtm2 - y.dtm2) > 1.0 / 86400.0) std::abort();
    }
    return 0;
}
