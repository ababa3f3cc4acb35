#include "main/tray_form.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>

#include "main/menu_images.h"
#include "main/tray_ids.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "resources/resource_ids.h"

namespace bemo {

namespace {

constexpr UINT WM_APP_TRAYICON = WM_APP + 1;
constexpr UINT_PTR kTimer1 = 1;
constexpr UINT_PTR kTimer2 = 2;
// Owner-drawn menu items: image size, padding and where the text starts, in
// design pixels.
constexpr int kMenuImage = 16;
constexpr int kMenuPad = 8;
constexpr int kMenuTextLeft = kMenuImage + 14;

struct MenuItem {
    unsigned id; // 0: separator
    const wchar_t* caption;
    int image;
};
constexpr MenuItem kMenu[] = {
    {tray::kAbout, L"关于", 5},
    {tray::kShowDesktop, L"显示桌面", 8},
    {0, nullptr, -1},
    {tray::kSettings, L"定时设置", 2},
    {tray::kPause, L"暂停服务", 3},
    {tray::kCancelShutdown, L"撤消关机", 9},
    {0, nullptr, -1},
    {tray::kCloseAll, L"关闭所有窗口", 6},
    {tray::kShutdown, L"关机", 7},
    {tray::kHibernate, L"休眠", 1},
    {tray::kStandby, L"待机", 0},
    {0, nullptr, -1},
    {tray::kExit, L"退出", 6},
};

HICON LoadTrayIcon(HINSTANCE inst, int id) {
    const int cx = GetSystemMetrics(SM_CXSMICON);
    const int cy = GetSystemMetrics(SM_CYSMICON);
    return static_cast<HICON>(LoadImageW(inst, MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
}

} // namespace

Tfm_main::Tfm_main(AppContext& ctx)
    : ctx_(ctx), service_(*ctx.data, ctx.exePath, *this, host_, host_, actions_) {}

Tfm_main::~Tfm_main() { Destroy(); }

bool Tfm_main::Open() {
    // Never shown: no border, no size; owned by the application window.
    if (!Create(ctx_.instance, tray::kFormClass, tray::kFormCaption, WS_POPUP, 0, 0, 0, 0, 0, ctx_.appWindow))
        return false;
    actions_.SetErrorOwner(Handle());
    ownIcons_[0].Reset(LoadTrayIcon(ctx_.instance, IDI_TRAY_RUNNING));
    ownIcons_[1].Reset(LoadTrayIcon(ctx_.instance, IDI_TRAY_PAUSED));
    for (int i = 0; i < 2; ++i) icons_[i] = ownIcons_[i] ? ownIcons_[i].Get() : LoadIconW(nullptr, IDI_APPLICATION);
    RxTrayIcon1.Attach(Handle(), WM_APP_TRAYICON, tray::kFormCaption);
    BuildMenu();
    service_.FormCreate();
    return true;
}

void Tfm_main::BuildMenu() {
    // The menu opens on the tray window's monitor, drawn for its DPI.
    menuDpi_ = ui::WindowDpi(Handle());
    PopupMenu1.Reset(CreatePopupMenu());
    UINT pos = 0;
    for (size_t i = 0; i < std::size(kMenu); ++i) {
        const MenuItem& item = kMenu[i];
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof mii;
        if (!item.id) {
            mii.fMask = MIIM_FTYPE;
            mii.fType = MFT_SEPARATOR;
        } else {
            // Owner-drawn, so the images blend with the highlight; the
            // caption stays the item's text for the keyboard and readers.
            mii.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE | MIIM_DATA;
            mii.fType = MFT_OWNERDRAW;
            mii.wID = item.id;
            mii.dwTypeData = const_cast<wchar_t*>(item.caption);
            mii.dwItemData = i;
        }
        InsertMenuItemW(PopupMenu1.Get(), pos++, TRUE, &mii);
    }
}

HFONT Tfm_main::MenuFont() {
    if (!menuFont_) {
        NONCLIENTMETRICSW ncm{};
        ncm.cbSize = sizeof ncm;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0))
            menuFont_.Reset(CreateFontIndirectW(&ncm.lfMenuFont));
    }
    return menuFont_ ? menuFont_.Get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void Tfm_main::MeasureMenuItem(MEASUREITEMSTRUCT& mis) {
    if (mis.itemData >= std::size(kMenu)) return;
    const MenuItem& item = kMenu[mis.itemData];
    SIZE text{};
    {
        const win::WindowDc dc(Handle());
        const win::Selection font(dc.Get(), MenuFont());
        GetTextExtentPoint32W(dc.Get(), item.caption, lstrlenW(item.caption), &text);
    }
    mis.itemWidth = static_cast<UINT>(ui::Scale(kMenuTextLeft + kMenuPad, menuDpi_) + text.cx);
    mis.itemHeight = static_cast<UINT>(std::max<LONG>(text.cy, ui::Scale(kMenuImage, menuDpi_)) +
                                       ui::Scale(kMenuPad, menuDpi_));
}

void Tfm_main::DrawMenuItem(const DRAWITEMSTRUCT& dis) {
    if (dis.itemData >= std::size(kMenu)) return;
    const MenuItem& item = kMenu[dis.itemData];
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    const bool grayed = (dis.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    HDC dc = dis.hDC;
    RECT r = dis.rcItem;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (item.image >= 0 && static_cast<size_t>(item.image) < menuImages_.size()) {
        const win::MemoryDc mem(CreateCompatibleDC(dc));
        const win::Selection picture(mem.Get(), menuImages_[static_cast<size_t>(item.image)].Get());
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const int image = ui::Scale(kMenuImage, menuDpi_);
        const int y = r.top + (r.bottom - r.top - image) / 2;
        GdiAlphaBlend(dc, r.left + ui::Scale(kMenuPad / 2 + 2, menuDpi_), y, image, image, mem.Get(), 0, 0, image,
                      image, blend);
    }
    const win::Selection font(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RECT tr = r;
    tr.left += ui::Scale(kMenuTextLeft, menuDpi_);
    const UINT prefix = (dis.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
    DrawTextW(dc, item.caption, -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | prefix);
}

void Tfm_main::ShowIcon(int index) { RxTrayIcon1.Show(icons_[index ? 1 : 0]); }

void Tfm_main::ShowTip(std::string_view text) { RxTrayIcon1.SetTip(win::Widen(text).c_str()); }

void Tfm_main::HideApplication() {
    SetWindowLongPtrW(ctx_.appWindow, GWL_EXSTYLE, WS_EX_TOOLWINDOW);
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Tfm_main::SetTimer1(bool running, uint32_t intervalMs) {
    if (running)
        ::SetTimer(Handle(), kTimer1, win::RealMs(intervalMs), nullptr);
    else
        KillTimer(Handle(), kTimer1);
}

void Tfm_main::SetTimer2(bool running, uint32_t intervalMs) {
    if (running)
        ::SetTimer(Handle(), kTimer2, win::RealMs(intervalMs), nullptr);
    else
        KillTimer(Handle(), kTimer2);
}

// Closing the main form ends the process.
void Tfm_main::Close() { Destroy(); }

LRESULT Tfm_main::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // While the tray waits for a break or sleeps it answers what other
    // programs send, but starts nothing: no tick, no menu, no command. While
    // it waits for a dialog its timers run (the schedule goes on), but the
    // menu stays closed until the dialog has ended.
    if (host_.Waiting() && (msg == WM_APP_TRAYICON || msg == WM_COMMAND || msg == WM_TIMER)) return 0;
    if (host_.InDialog() && (msg == WM_APP_TRAYICON || msg == WM_COMMAND)) {
        // A click on the icon shows the dialog the tray waits for.
        if (msg == WM_APP_TRAYICON && (LOWORD(lp) == NIN_SELECT || LOWORD(lp) == NIN_KEYSELECT ||
                                       LOWORD(lp) == WM_CONTEXTMENU))
            host_.ShowDialog();
        return 0;
    }
    switch (msg) {
    case WM_APP_TRAYICON:
        switch (LOWORD(lp)) {
        case NIN_SELECT:     // left click
        case NIN_KEYSELECT:  // Enter or space on the focused icon
        case WM_CONTEXTMENU: // right click, or the menu key
            RxTrayIcon1Click();
            break;
        default: break;
        }
        return 0;
    case WM_COMMAND:
        if (HIWORD(wp) == 0 && lp == 0) Command(LOWORD(wp));
        return 0;
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        if (mis->CtlType != ODT_MENU) break;
        MeasureMenuItem(*mis);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (dis->CtlType != ODT_MENU) break;
        DrawMenuItem(*dis);
        return TRUE;
    }
    case WM_TIMER:
        if (wp == kTimer1)
            service_.Timer1Timer();
        else if (wp == kTimer2)
            service_.Timer2Timer();
        return 0;
    case WM_TIMECHANGE:
        win::ForgetZoneOffset();
        service_.ClockMoved();
        return 0;
    case WM_SETTINGCHANGE:
        // A new time zone among others.
        win::ForgetZoneOffset();
        break;
    case WM_POWERBROADCAST:
        if (wp == PBT_APMSUSPEND) host_.Suspending();
        if (wp == PBT_APMRESUMEAUTOMATIC || wp == PBT_APMRESUMESUSPEND) {
            host_.Resumed();
            service_.ClockMoved();
        }
        return TRUE;
    case WM_ENDSESSION:
        host_.SessionEnd(wp != FALSE);
        if (wp) service_.SessionEnding();
        return 0;
    case WM_CLOSE:
        // The tray ends only by its exit command, after the password.
        return 0;
    case WM_SHOWWINDOW:
        // FormShow: should the form ever be shown, the schedule runs.
        if (wp) service_.FormShow();
        break;
    case WM_DESTROY:
        KillTimer(Handle(), kTimer1);
        KillTimer(Handle(), kTimer2);
        RxTrayIcon1.Remove();
        PostQuitMessage(0);
        return 0;
    default:
        if (msg == TrayIcon::TaskbarCreatedMessage()) {
            RxTrayIcon1.Readd();
            return 0;
        }
        break;
    }
    return Default(msg, wp, lp);
}

void Tfm_main::RxTrayIcon1Click() {
    POINT pt;
    GetCursorPos(&pt);
    // The menu closes when the user clicks elsewhere only if the form is the
    // foreground window while it tracks.
    SetForegroundWindow(Handle());
    // The images are decoded when the menu first opens: on most days it
    // never does, and the tray keeps its memory small.
    if (!menuImagesLoaded_) {
        for (HBITMAP b : LoadMenuImages(ctx_.instance, kMenuImage, menuDpi_)) menuImages_.emplace_back(b);
        menuImagesLoaded_ = true;
    }
    TrackPopupMenuEx(PopupMenu1.Get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, Handle(), nullptr);
    PostMessageW(Handle(), WM_NULL, 0, 0);
}

void Tfm_main::Command(unsigned id) {
    switch (id) {
    case tray::kAbout: service_.aaaa1Click(); break;
    case tray::kShowDesktop: service_.NdeskClick(); break;
    case tray::kSettings: service_.N1Click(); break;
    case tray::kPause: service_.N8Click(); break;
    case tray::kCancelShutdown: service_.N9Click(); break;
    case tray::kCloseAll: service_.NcloseallClick(); break;
    case tray::kShutdown: service_.N4Click(); break;
    case tray::kHibernate: service_.N5Click(); break;
    case tray::kStandby: service_.N6Click(); break;
    case tray::kExit: service_.N2Click(); break;
    default: break;
    }
}

ui::WindowPtr CreateTrayForm(AppContext& ctx) {
    // Tests run the tray's clocks faster (BEMO_TIME_SCALE); for every user
    // they run at the pace of real time.
    win::SetClockPace(win::PaceFromEnvironment());
    auto form = ui::MakeWindow<Tfm_main>(ctx);
    if (!form->Open()) return nullptr;
    return form;
}

} // namespace bemo
