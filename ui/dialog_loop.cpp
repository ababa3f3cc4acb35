#include "ui/dialog_loop.h"

namespace bemo::ui {

namespace {

// The dialog window, of `dialog` and its own pop-ups, that takes the key
// message `m`; null when none does.
HWND DialogFor(HWND dialog, const MSG& m) {
    if (m.message < WM_KEYFIRST || m.message > WM_KEYLAST || !m.hwnd) return nullptr;
    HWND root = GetAncestor(m.hwnd, GA_ROOT);
    if (root != dialog && GetWindow(root, GW_OWNER) != dialog) return nullptr;
    return IsWindowEnabled(root) ? root : nullptr;
}

} // namespace

void RunDialogLoop(HWND dialog) {
    MSG msg;
    while (IsWindow(dialog)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (HWND target = DialogFor(dialog, msg); target && IsDialogMessageW(target, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace bemo::ui
