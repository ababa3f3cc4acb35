// Minimal window of this mode until its full window exists.
#include "launcher/minimal_window.h"

namespace bemo {

bool CreateSettingsDialog(AppContext& ctx) {
    HWND w = minimal::MakeWindow(ctx, L"Tfm_alset", L"青禾定时设置", true);
    if (w) ShowWindow(w, SW_SHOWNORMAL);
    return w != nullptr;
}

} // namespace bemo
