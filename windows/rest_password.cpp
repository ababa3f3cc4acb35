/*
 * Subclasses the password edit and the two buttons so that, in a window with no dialog manager,
 * Enter and Esc click OK and Cancel and Tab moves between the controls. Attach has to come first:
 * it stores the handles the other methods use and hands the form's handle to the subclass as its
 * reference data. OnActivate remembers the panel's focused control while the form is inactive and
 * gives it back when the form is activated again.
 */
#include "windows/rest_password.h"

#include <commctrl.h>

#include "platform/text.h"
#include "ui/window.h"
#include "windows/rest.h"

namespace bemo {

namespace {

using rest_ids::kCancelBtn;
using rest_ids::kOKBtn;
using rest_ids::kPassword;

// Enter presses OK and Esc Cancel wherever the focus is on the panel, Tab
// and Shift+Tab move between the edit and the two buttons.
LRESULT CALLBACK PanelKeyProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR form) {
    switch (msg) {
    case WM_KEYDOWN:
        if (wp == VK_RETURN || wp == VK_ESCAPE) {
            const int id = wp == VK_RETURN ? kOKBtn : kCancelBtn;
            // The click is posted, so the key message returns before the form acts on it. Like a
            // real BN_CLICKED, it carries the button's handle.
            PostMessageW(reinterpret_cast<HWND>(form), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(GetParent(w), id)));
            return 0;
        }
        if (wp == VK_TAB) {
            HWND panel = GetParent(w);
            // Holding Shift makes GetKeyState negative, so the tab goes backwards.
            HWND next = GetNextDlgTabItem(panel, w, GetKeyState(VK_SHIFT) < 0);
            if (next && next != w) {
                SetFocus(next);
                // Selects the edit's whole text on tabbing into it, as Focus does.
                if (GetDlgCtrlID(next) == kPassword) SendMessageW(next, EM_SETSEL, 0, -1);
            }
            return 0;
        }
        break;
    case WM_CHAR:
        // Drops the characters that the handled key downs produce, so they are not passed on as
        // input.
        if (wp == L'\r' || wp == L'\t' || wp == 0x1B) return 0;
        break;
    case WM_GETDLGCODE:
        // The default answer, with every key added, so that Tab, Enter and Esc reach this
        // procedure.
        return DefSubclassProc(w, msg, wp, lp) | DLGC_WANTALLKEYS;
    }
    return DefSubclassProc(w, msg, wp, lp);
}

} // namespace

void RestPasswordPanel::Attach(HWND form, HWND panel, HWND password, HWND okButton, HWND cancelButton) {
    form_ = form;
    panel_ = panel;
    password_ = password;
    // Id 1 and the form handle come back to PanelKeyProc as its subclass id and its `form`
    // argument.
    SendMessageW(password_, EM_SETPASSWORDCHAR, L'*', 0);
    for (HWND h : {password, okButton, cancelButton})
        SetWindowSubclass(h, PanelKeyProc, 1, reinterpret_cast<DWORD_PTR>(form));
}

void RestPasswordPanel::Show() { ShowWindow(panel_, SW_SHOW); }

void RestPasswordPanel::Focus() {
    // Clears the hiding of focus rectangles, so the focus shows at once.
    SendMessageW(form_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    focus_ = password_;
    SetFocus(password_);
    SendMessageW(password_, EM_SETSEL, 0, -1);
}

void RestPasswordPanel::Hide() {
    ShowWindow(panel_, SW_HIDE);
    SetFocus(form_);
}

std::string RestPasswordPanel::Typed() const { return win::Narrow(ui::GetText(password_)); }

bool RestPasswordPanel::OnActivate(WPARAM wp) {
    if (!panel_) return false;
    if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Only a focus inside the panel is remembered.
        if (focus && IsChild(panel_, focus)) focus_ = focus;
        return false;
    }
    if (!IsWindowVisible(panel_)) return false;
    // Falls back to the edit when the remembered control is gone or is not in the panel.
    SetFocus(focus_ && IsChild(panel_, focus_) ? focus_ : password_);
    return true;
}

} // namespace bemo
