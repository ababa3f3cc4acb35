#include "windows/rest_hold.h"

#include "windows/rest_logic.h"

namespace bemo {

namespace {

constexpr UINT_PTR kGuardTimerId = 2; // the check of the window's place (the countdown is 1)
constexpr UINT kGuardMs = 250;
// Posted to the window when something moved, hid, minimised or deactivated
// it: it takes its place back once the change is over.
constexpr UINT kMsgHoldPlace = WM_APP + 1;
// The synthetic input that lets the window take the foreground is sent at
// most this often, so that a window the system keeps in front (an elevated
// one, say) does not turn it into a stream of input.
constexpr ULONGLONG kInputPauseMs = 1000;

bool OfThisProcess(HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    return pid == GetCurrentProcessId();
}

bool OwnsForeground() {
    HWND fg = GetForegroundWindow();
    return fg && OfThisProcess(fg);
}

} // namespace

void BreakHold::Begin() {
    holding_ = true;
    (void)hook_.Start(); // a hook that could not be set is tried again on the thread's timer
    CoverScreens();
}

void BreakHold::Watch() { SetTimer(Handle(), kGuardTimerId, kGuardMs, nullptr); }

void BreakHold::End() {
    holding_ = false;
    KillTimer(Handle(), kGuardTimerId);
}

void BreakHold::Release() {
    KillTimer(Handle(), kGuardTimerId);
    hook_.Stop();
}

bool BreakHold::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_TIMER:
        if (wp != kGuardTimerId) return false;
        HoldPlace();
        result = 0;
        return true;
    case kMsgHoldPlace:
        holdPosted_ = false;
        HoldPlace();
        result = 0;
        return true;
    // Another program or a key combination moves, sizes, hides, minimises
    // or lowers the window: the place it asks for is replaced by the cover
    // of the whole desktop at the top.
    case WM_WINDOWPOSCHANGING:
        if (holding_ && !showingAgain_) KeepPlace(*reinterpret_cast<WINDOWPOS*>(lp));
        break;
    case WM_WINDOWPOSCHANGED:
        if (holding_ && !fixing_ && !InPlace()) PostHoldPlace();
        break;
    case WM_SIZE:
        if (holding_ && (wp == SIZE_MINIMIZED || wp == SIZE_MAXIMIZED)) PostHoldPlace();
        break;
    // Another program took the foreground: the break takes it back.
    case WM_ACTIVATEAPP:
        if (holding_ && !wp) PostHoldPlace();
        break;
    // A monitor came or went, or the resolution changed.
    case WM_DISPLAYCHANGE:
        if (holding_) {
            CoverScreens();
            PostHoldPlace();
        }
        break;
    }
    return false;
}

// The form spans the desktop of all monitors, so no screen is left free for
// work. Run again when the monitors or the resolution change.
void BreakHold::CoverScreens() {
    cover_ = VirtualScreen();
    SetWindowPos(Handle(), HWND_TOPMOST, cover_.left, cover_.top, cover_.right - cover_.left,
                 cover_.bottom - cover_.top, SWP_NOACTIVATE);
    covered_(cover_);
}

RECT BreakHold::VirtualScreen() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// Whether the window is where a break must be: shown, neither minimised nor
// maximised, over the whole desktop, top-most.
bool BreakHold::InPlace() const {
    HWND w = Handle();
    if (!IsWindowVisible(w) || IsIconic(w) || IsZoomed(w)) return false;
    if (!(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST)) return false;
    RECT r;
    GetWindowRect(w, &r);
    return EqualRect(&r, &cover_) != FALSE;
}

// A visible window of another program above this one.
bool BreakHold::CoveredByOther() const {
    for (HWND h = GetTopWindow(nullptr); h && h != Handle(); h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsWindowVisible(h) || OfThisProcess(h)) continue;
        RECT r;
        if (GetWindowRect(h, &r) && !IsRectEmpty(&r)) return true;
    }
    return false;
}

// On every check (4 times a second and on every tick) and after every change
// that another program made.
void BreakHold::HoldPlace() {
    if (!holding_ || !Handle() || fixing_) return;
    fixing_ = true; // the changes made here post no further checks
    HWND w = Handle();
    // The user went to another virtual desktop: the break goes with them.
    if (desktops_.Check() == DesktopFollower::Step::ShowAgain) ShowAgain();
    if (IsIconic(w) || IsZoomed(w)) ShowWindow(w, SW_RESTORE);
    if (!IsWindowVisible(w)) ShowWindow(w, SW_SHOW);
    const RECT screen = VirtualScreen();
    if (!EqualRect(&screen, &cover_) || !InPlace()) CoverScreens();
    if (CoveredByOther()) SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TakeKeyboard();
    fixing_ = false;
}

// A top-level window that is shown goes to the virtual desktop the user
// looks at.
void BreakHold::ShowAgain() {
    showingAgain_ = true;
    ShowWindow(Handle(), SW_HIDE);
    ShowWindow(Handle(), SW_SHOW);
    showingAgain_ = false;
}

void BreakHold::PostHoldPlace() {
    if (holdPosted_) return;
    holdPosted_ = PostMessageW(Handle(), kMsgHoldPlace, 0, 0) != FALSE;
}

// Whatever another program asks of the window's place, it stays over the
// whole desktop, shown and top-most. A minimise passes (the system has
// already marked the window minimised) and is undone right after.
void BreakHold::KeepPlace(WINDOWPOS& p) {
    if (IsIconic(Handle()) || IsZoomed(Handle())) {
        PostHoldPlace();
        return;
    }
    p.flags &= ~(SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    p.x = cover_.left;
    p.y = cover_.top;
    p.cx = cover_.right - cover_.left;
    p.cy = cover_.bottom - cover_.top;
    if (!(p.flags & SWP_NOZORDER)) p.hwndInsertAfter = HWND_TOPMOST;
}

// The tray starts the window from a timer while the user works in another
// program, so the system's foreground lock refuses a plain
// SetForegroundWindow: it grants the foreground to the process that received
// the last input event. A synthetic input event of our own (an empty mouse
// event: no movement, no button) makes this process that one, and the call
// that follows succeeds.
void BreakHold::TakeKeyboard() {
    HWND w = Handle();
    HWND fg = GetForegroundWindow();
    if (fg && OfThisProcess(fg)) return;
    if (!SetForegroundWindow(w) || !OwnsForeground()) {
        const ULONGLONG now = GetTickCount64();
        if (now - lastInput_ >= kInputPauseMs) {
            lastInput_ = now;
            INPUT none{};
            none.type = INPUT_MOUSE;
            (void)SendInput(1, &none, sizeof none); // blocked only towards an elevated foreground
            (void)SetForegroundWindow(w);           // the next check tries again if refused
        }
    }
    BringWindowToTop(w);
}

} // namespace bemo
