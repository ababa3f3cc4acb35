#include "main/tray_icon.h"

#include <shellapi.h>

namespace bemo {

namespace {
constexpr UINT kIconId = 1;
}

UINT TrayIcon::TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void TrayIcon::Attach(HWND owner, UINT callbackMessage, const wchar_t* tip) {
    owner_ = owner;
    message_ = callbackMessage;
    lstrcpynW(tip_, tip, static_cast<int>(sizeof tip_ / sizeof tip_[0]));
}

bool TrayIcon::Add() {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = owner_;
    nid.uID = kIconId;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    nid.uCallbackMessage = message_;
    nid.hIcon = icon_;
    lstrcpynW(nid.szTip, tip_, static_cast<int>(sizeof nid.szTip / sizeof nid.szTip[0]));
    if (!Shell_NotifyIconW(NIM_ADD, &nid)) return false;
    nid.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &nid);
    added_ = true;
    return true;
}

bool TrayIcon::Show(HICON icon) {
    icon_ = icon;
    if (!owner_) return false;
    if (!added_) return Add();
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = owner_;
    nid.uID = kIconId;
    nid.uFlags = NIF_ICON;
    nid.hIcon = icon_;
    if (Shell_NotifyIconW(NIM_MODIFY, &nid)) return true;
    // The shell lost the icon without telling: add it again.
    added_ = false;
    return Add();
}

void TrayIcon::SetTip(const wchar_t* tip) {
    lstrcpynW(tip_, tip, static_cast<int>(sizeof tip_ / sizeof tip_[0]));
    if (!added_) return;
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = owner_;
    nid.uID = kIconId;
    nid.uFlags = NIF_TIP | NIF_SHOWTIP;
    lstrcpynW(nid.szTip, tip_, static_cast<int>(sizeof nid.szTip / sizeof nid.szTip[0]));
    Shell_NotifyIconW(NIM_MODIFY, &nid);
}

bool TrayIcon::Readd() {
    if (!owner_) return false;
    added_ = false;
    return Add();
}

void TrayIcon::Remove() {
    if (!added_) return;
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = owner_;
    nid.uID = kIconId;
    Shell_NotifyIconW(NIM_DELETE, &nid);
    added_ = false;
}

} // namespace bemo
