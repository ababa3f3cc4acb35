// The yardstick of scripts/bench-idle: a minimal Win32 program with one
// hidden window and a 1 s timer, nothing else.
#include <windows.h>

namespace {
LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) return 0;
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}
} // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.lpszClassName = L"IdleWindow";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, L"IdleWindow", L"idle", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, inst, nullptr);
    SetTimer(w, 1, 1000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
