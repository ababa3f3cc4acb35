// The notification-area icon of the tray form: added with
// NOTIFYICON_VERSION_4, changed in place, added again after the shell
// restarted ("TaskbarCreated"), removed with the object.
#pragma once

#include <windows.h>

namespace bemo {

class TrayIcon {
public:
    TrayIcon() = default;
    ~TrayIcon() { Remove(); }
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // `callbackMessage` reaches `owner` with the icon's events in lParam's
    // low word (NIN_SELECT, NIN_KEYSELECT, WM_CONTEXTMENU, ...).
    void Attach(HWND owner, UINT callbackMessage, const wchar_t* tip);
    // Shows `icon`: adds the icon when it is not in the notification area
    // yet, otherwise changes its picture.
    bool Show(HICON icon);
    // The shell restarted: the icon is gone from it; add it again.
    bool Readd();
    // Changes the tooltip, now and for every later add.
    void SetTip(const wchar_t* tip);
    void Remove();

    static UINT TaskbarCreatedMessage();

private:
    bool Add();

    HWND owner_ = nullptr;
    UINT message_ = 0;
    wchar_t tip_[128] = {};
    HICON icon_ = nullptr;
    bool added_ = false;
};

} // namespace bemo
