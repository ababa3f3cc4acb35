// Plain windows of each mode's class, used until the full windows exist.
// They close normally and never write to the result slot.
#include <windows.h>

#include "launcher/modes.h"

namespace bemo {

namespace {

// Only windows tagged bemo.main by MakeWindow post WM_QUIT when destroyed, so closing a reminder
// or password window leaves the launcher's loop running.
LRESULT CALLBACK MinimalProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY && GetPropW(hwnd, L"bemo.main")) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND MakeWindow(AppContext& ctx, const wchar_t* cls, const wchar_t* caption, bool main) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MinimalProc;
    wc.hInstance = ctx.instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = cls;
    RegisterClassExW(&wc);
    // Non-main windows are owned by ctx.appWindow; main windows have no owner.
    HWND w = CreateWindowExW(0, cls, caption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 400, 300,
                             main ? nullptr : ctx.appWindow, nullptr, ctx.instance, nullptr);
    if (w && main) SetPropW(w, L"bemo.main", reinterpret_cast<HANDLE>(1));
    return w;
}

void RunModal(HWND w) {
    if (!w) return;
    ShowWindow(w, SW_SHOWNORMAL);
    MSG msg;
    // GetMessageW returns 0 on WM_QUIT and -1 on error. Either ends the loop, as does the window's
    // destruction.
    while (IsWindow(w) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

} // namespace

bool CreateTrayForm(AppContext& ctx) {
    // Never shown, unlike the settings and rest windows, which show themselves. The launcher's
    // loop then runs until this window is destroyed.
    return MakeWindow(ctx, L"Tfm_main", L"定时控制", true) != nullptr; // hidden
}

// RunModal returns at once when MakeWindow fails.
void RunReminder(AppContext& ctx) { RunModal(MakeWindow(ctx, L"Tfm_remind", L"提醒", false)); }

void RunPasswordDialog(AppContext& ctx) { RunModal(MakeWindow(ctx, L"TPasswordDlg", L"密码确认对话窗", false)); }

bool CreateSettingsDialog(AppContext& ctx) {
    HWND w = MakeWindow(ctx, L"Tfm_alset", L"青禾定时设置", true);
    if (w) ShowWindow(w, SW_SHOWNORMAL);
    return w != nullptr;
}

bool CreateRestWindow(AppContext& ctx) {
    HWND w = MakeWindow(ctx, L"Tfm_rest", L"休息", true);
    if (w) ShowWindow(w, SW_SHOWNORMAL);
    return w != nullptr;
}

} // namespace bemo
