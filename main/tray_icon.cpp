/*
 * Wraps Shell_NotifyIconW for one icon (uID 1), keeping the owner window, callback message,
 * tooltip and picture so that every call rebuilds a full NOTIFYICONDATAW through Data. Add
 * switches the icon to version 4 once the shell takes it. Show and SetTip change the icon in place
 * and add it again when the change fails, and Readd and Retry add it again after the shell
 * restarts. Attach must come first: without an owner every call returns false or does nothing.
 */
#include "main/tray_icon.h"

#include <shellapi.h>

#include "data/outcome.h"

namespace bemo {

namespace {
constexpr UINT kIconId = 1;
// NIF_SHOWTIP is needed for a version-4 icon to show its standard tooltip.
constexpr UINT kEverything = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
} // namespace

UINT TrayIcon::TaskbarCreatedMessage() {
    // The message is registered on the first call and reused after that.
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void TrayIcon::Attach(HWND owner, UINT callbackMessage, const wchar_t* tip) {
    owner_ = owner;
    message_ = callbackMessage;
    // lstrcpynW keeps at most 127 characters and always ends the copy with a terminator.
    lstrcpynW(tip_, tip, static_cast<int>(sizeof tip_ / sizeof tip_[0]));
}

NOTIFYICONDATAW TrayIcon::Data(UINT flags) const {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = owner_;
    nid.uID = kIconId;
    nid.uFlags = flags;
    nid.uCallbackMessage = message_;
    nid.hIcon = icon_;
    lstrcpynW(nid.szTip, tip_, static_cast<int>(sizeof nid.szTip / sizeof nid.szTip[0]));
    return nid;
}

// The shell knows the icon: it is to send the events of version 4.
void TrayIcon::Took(NOTIFYICONDATAW& nid) {
    nid.uVersion = NOTIFYICON_VERSION_4;
    Ignore(Shell_NotifyIconW(NIM_SETVERSION, &nid));
    added_ = true;
}

bool TrayIcon::Add() {
    NOTIFYICONDATAW nid = Data(kEverything);
    if (!Shell_NotifyIconW(NIM_ADD, &nid)) return false;
    Took(nid);
    return true;
}

bool TrayIcon::Show(HICON icon) {
    icon_ = icon;
    if (!owner_) return false;
    if (!added_) return Add();
    NOTIFYICONDATAW nid = Data(NIF_ICON);
    if (Shell_NotifyIconW(NIM_MODIFY, &nid)) return true;
    // The shell lost the icon without telling: add it again.
    added_ = false;
    return Add();
}

bool TrayIcon::SetTip(const wchar_t* tip) {
    lstrcpynW(tip_, tip ? tip : L"", static_cast<int>(sizeof tip_ / sizeof tip_[0]));
    if (!owner_ || !added_) return false;
    NOTIFYICONDATAW nid = Data(NIF_TIP | NIF_SHOWTIP);
    if (Shell_NotifyIconW(NIM_MODIFY, &nid)) return true;
    added_ = false;
    return Add();
}

bool TrayIcon::Readd() {
    if (!owner_) return false;
    added_ = false;
    return Add();
}

bool TrayIcon::Retry() {
    if (!owner_) return false;
    if (added_) return true;
    NOTIFYICONDATAW nid = Data(kEverything);
    // The icon is changed first because, if an earlier add reached the shell, a second NIM_ADD
    // with the same uID fails.
    if (Shell_NotifyIconW(NIM_MODIFY, &nid)) {
        Took(nid);
        return true;
    }
    return Add();
}

void TrayIcon::Remove() {
    if (!added_) return;
    // The shell finds the icon by hWnd and uID alone, so no flags are needed.
    NOTIFYICONDATAW nid = Data(0);
    Ignore(Shell_NotifyIconW(NIM_DELETE, &nid));
    added_ = false;
}

} // namespace bemo
