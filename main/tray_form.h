// The tray form `Tfm_main`: the hidden main window of the tray service. It
// owns the notification-area icon with the popup menu and the two timers,
// and hands every event to the tray's logic (TrayService).
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "main/system_actions_win.h"
#include "main/tick_host_win.h"
#include "main/tray_icon.h"
#include "main/tray_service.h"
#include "platform/app.h"
#include "platform/handles.h"
#include "ui/window.h"

namespace bemo {

// The tray service's start: creates the hidden tray form and runs its
// FormCreate; null when the window could not be created.
ui::WindowPtr CreateTrayForm(AppContext& ctx);

class Tfm_main final : public ui::Window, private TrayFormPorts {
public:
    explicit Tfm_main(AppContext& ctx);
    ~Tfm_main() override;

    // Creates the hidden form and runs FormCreate; false when the window
    // could not be created.
    bool Open();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    // The scale of a monitor changed: the form keeps its place and size
    // (none), and the icon and the menu follow the new scale.
    void OnDpiChanged(UINT dpi, const RECT& suggested) override;

private:
    // TrayFormPorts
    void ShowIcon(int index) override;
    void ShowTip(std::string_view text) override;
    void HideApplication() override;
    void SetTimer1(bool running, uint32_t intervalMs) override;
    void SetTimer2(bool running, uint32_t intervalMs) override;
    void Close() override;

    void RxTrayIcon1Click();
    void Command(unsigned id);
    // Loads the two icons at the small-icon size of the notification area's
    // monitor; false when they have that size already.
    bool LoadIcons();
    // Whether the icon is in the notification area: while it is not, a
    // timer tries again every few seconds; once it is, no timer runs.
    void KeepIcon(bool shown);
    void ScaleChanged(bool menuFont);
    // The menu drawn for `dpi`: font, images and item sizes made again
    // when it was drawn for another (or the menu font changed).
    void PrepareMenu(UINT dpi);
    void BuildMenu();
    HFONT MenuFont();
    void MeasureMenuItem(MEASUREITEMSTRUCT& mis);
    void DrawMenuItem(const DRAWITEMSTRUCT& dis);

    AppContext& ctx_;
    win::WinSystemActions actions_;
    win::WinTickHost host_;
    TrayService service_;
    TrayIcon RxTrayIcon1;
    HICON icons_[2] = {};   // what the icon shows: ours, or the system's
    win::IconHandle ownIcons_[2];
    int iconIndex_ = 0;      // the icon shown
    SIZE iconSize_{};        // the size, in pixels, the icons were loaded at
    bool iconTimer_ = false; // the retry timer runs
    win::MenuHandle PopupMenu1;
    std::vector<win::BitmapHandle> menuImages_;
    // The DPI the menu's font, images and spacing are drawn for (0 until it
    // first opens), and whether the system's menu font changed since.
    UINT menuDpi_ = 0;
    bool menuStale_ = false;
    bool menuOpen_ = false; // the menu tracks
    win::FontHandle menuFont_;
};

} // namespace bemo
