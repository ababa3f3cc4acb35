/*
 * Creates plain windows of a given class and runs a modal loop for them. Windows created as main
 * get no owner and carry a property. MinimalProc reads that property on WM_DESTROY to end the
 * message loop.
 */
#include <windows.h>

#include "launcher/minimal_window.h"

namespace bemo::minimal {

namespace {

LRESULT CALLBACK MinimalProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY && GetPropW(hwnd, L"bemo.main")) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

HWND MakeWindow(AppContext& ctx, const wchar_t* cls, const wchar_t* caption, bool main) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MinimalProc;
    wc.hInstance = ctx.instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = cls;
    RegisterClassExW(&wc);
    HWND w = CreateWindowExW(0, cls, caption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300,
                             main ? nullptr : ctx.appWindow, nullptr, ctx.instance, nullptr);
    if (w && main) SetPropW(w, L"bemo.main", reinterpret_cast<HANDLE>(1));
    return w;
}

void RunModal(HWND w) {
    if (!w) return;
    ShowWindow(w, SW_SHOWNORMAL);
    MSG msg;
    // Ends once the window is gone or GetMessageW returns WM_QUIT (0) or an error (-1).
    while (IsWindow(w) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace bemo::minimal
