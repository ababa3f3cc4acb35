// The rest window's password panel `Panpwd`: hidden until the logo's label
// is double-clicked; the edit `Password` and the buttons OKBtn and
// CancelBtn. The window is not a dialog, so the panel's controls handle
// Enter, Esc, Tab and Shift+Tab themselves, and the panel keeps its focus
// while the window is inactive.
#pragma once

#include <windows.h>

#include <string>

namespace bemo {

class RestPasswordPanel {
public:
    // The panel and its controls, as the form's design created them. Enter
    // and Esc then send the form the buttons' clicks.
    void Attach(HWND form, HWND panel, HWND password, HWND okButton, HWND cancelButton);

    void Show();
    // The focus into the edit, its text selected, with focus rectangles
    // for Tab.
    void Focus();
    // Hides the panel; the focus goes back to the form.
    void Hide();
    // The password typed, in UTF-8.
    std::string Typed() const;

    // WM_ACTIVATE of the form: on deactivation the panel's focused control
    // is remembered, on activation a shown panel gets it back. True when
    // the message is answered (with 0).
    bool OnActivate(WPARAM wp);

private:
    HWND form_ = nullptr;
    HWND panel_ = nullptr;
    HWND password_ = nullptr;
    HWND focus_ = nullptr; // the panel's control that had the focus
};

} // namespace bemo
