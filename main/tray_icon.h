// The notification-area icon of the tray form: added with
// NOTIFYICON_VERSION_4, changed in place, added again after the shell
// restarted ("TaskbarCreated") or when an add failed, removed with the
// object.
#pragma once

#include <windows.h>
#include <shellapi.h>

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
    // yet, otherwise changes its picture. False when the shell did not take
    // it (the icon is then not in the notification area; Retry brings it).
    bool Show(HICON icon);
    // Changes the tooltip in place; a later add uses it too. False when the
    // icon is not in the notification area.
    bool SetTip(const wchar_t* tip);
    // The shell restarted: the icon is gone from it; add it again.
    bool Readd();
    // Brings an icon that is not known to be in the notification area (an
    // add that failed while the shell was starting). An add that timed out
    // may have reached the shell all the same, so the icon is changed first
    // and added only where the shell does not know it. True when the icon
    // is there.
    bool Retry();
    // Whether the shell took the icon.
    bool Added() const { return added_; }
    void Remove();

    static UINT TaskbarCreatedMessage();

private:
    NOTIFYICONDATAW Data(UINT flags) const;
    bool Add();
    void Took(NOTIFYICONDATAW& nid);

    HWND owner_ = nullptr;
    UINT message_ = 0;
    wchar_t tip_[128] = {};
    HICON icon_ = nullptr;
    bool added_ = false;
};

} // namespace bemo
