// Minimal window of this mode until its full window exists.
#include "launcher/minimal_window.h"

namespace bemo {

bool CreateTrayForm(AppContext& ctx) {
    return minimal::MakeWindow(ctx, L"Tfm_main", L"定时控制", true) != nullptr; // hidden
}

} // namespace bemo
