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
    win::MenuHandle PopupMenu1;
    std::vector<win::BitmapHandle> menuImages_;
    bool menuImagesLoaded_ = false;
    UINT menuDpi_ = 96; // the DPI the menu's images and spacing are drawn for
    win::FontHandle menuFont_;
};

} // namespace bemo
