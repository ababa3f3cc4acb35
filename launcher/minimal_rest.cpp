// Minimal window of this mode until its full window exists.
#include "launcher/minimal_window.h"

namespace bemo {

bool CreateRestWindow(AppContext& ctx) {
    HWND w = minimal::MakeWindow(ctx, L"Tfm_rest", L"休息", true);
    if (w) ShowWindow(w, SW_SHOWNORMAL);
    return w != nullptr;
}

} // namespace bemo
