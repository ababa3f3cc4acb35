// The rest window's hold on the break: from the show until the window
// closes itself it stays over the whole desktop (every monitor), on the
// virtual desktop the user looks at, above every other window, with the
// keyboard, and a low-level keyboard hook (on a thread of its own) keeps the
// shell's shortcuts from the desktop. Whatever another program or a key
// combination changes of the window's place is undone.
#pragma once

#include <windows.h>

#include <functional>

#include "ui/window.h"
#include "windows/rest_hook.h"
#include "windows/rest_logic.h"

namespace bemo {

class BreakHold {
public:
    // `covered` runs each time the window has been put over the whole
    // desktop, with that rectangle, so the form lays out what lies on it.
    // `desktops` tells where the window is among the user's virtual
    // desktops; `clock` paces what the hold does about them.
    BreakHold(const ui::Window& window, HINSTANCE instance, VirtualDesktops& desktops, const RestClock& clock,
              std::function<void(const RECT&)> covered)
        : window_(window), hook_(instance), desktops_(desktops, clock), covered_(std::move(covered)) {}
    BreakHold(const BreakHold&) = delete;
    BreakHold& operator=(const BreakHold&) = delete;

    // The hold begins before the window shows: the hook's thread, then the
    // cover of the desktop. Watch starts the checks once the window is shown.
    void Begin();
    void Watch();
    // The window closes itself: the checks stop, the hook stays until
    // Release (at WM_DESTROY), which ends its thread.
    void End();
    void Release();
    bool Holding() const { return holding_; }

    // Messages of the window that the hold answers or watches; true when
    // the message is answered (`result`), false when the window goes on
    // with it.
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

    // Puts the window over the whole desktop of all monitors, top-most.
    void CoverScreens();
    // Back over the whole desktop, shown, above every other window, with
    // the keyboard.
    void HoldPlace();
    // Takes the foreground, and with it the keyboard.
    void TakeKeyboard();
    // Asks the hook's thread to set the hook anew at once (it does so
    // twice a second anyway).
    void RenewKeyboardHook() { hook_.Renew(); }

    // The desktop of all monitors, in screen coordinates.
    static RECT VirtualScreen();

private:
    HWND Handle() const { return window_.Handle(); }
    bool InPlace() const;
    bool CoveredByOther() const;
    void PostHoldPlace();
    void KeepPlace(WINDOWPOS& p);
    void ShowAgain();

    const ui::Window& window_;
    BreakKeyboardHook hook_;
    DesktopFollower desktops_;
    std::function<void(const RECT&)> covered_;
    bool holding_ = false;      // the break holds the screen and the keyboard
    bool holdPosted_ = false;   // kMsgHoldPlace is on its way
    bool fixing_ = false;       // inside HoldPlace
    bool showingAgain_ = false; // inside ShowAgain: the hide passes
    RECT cover_{};              // the whole desktop, as last covered
    ULONGLONG lastInput_ = 0;   // when TakeKeyboard last sent its input
};

} // namespace bemo
