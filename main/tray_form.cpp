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
// While the shell does not take the icon (it is still starting at logon),
// the icon is tried again this often, in real time.
constexpr UINT_PTR kIconTimer = 3;
constexpr UINT kIconRetryMs = 3000;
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

// The DPI of the monitor that shows the notification area: the taskbar's,
// or the primary monitor's while there is no taskbar yet.
UINT NotificationAreaDpi() {
    const HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
    const HMONITOR monitor = taskbar ? MonitorFromWindow(taskbar, MONITOR_DEFAULTTOPRIMARY)
                                     : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    return ui::MonitorDpi(monitor);
}

SIZE SmallIconSize(UINT dpi) { return SIZE{ui::SystemMetric(SM_CXSMICON, dpi), ui::SystemMetric(SM_CYSMICON, dpi)}; }

HICON LoadTrayIcon(HINSTANCE inst, int id, SIZE size) {
    return static_cast<HICON>(
        LoadImageW(inst, MAKEINTRESOURCEW(id), IMAGE_ICON, size.cx, size.cy, LR_DEFAULTCOLOR));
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
    LoadIcons();
    RxTrayIcon1.Attach(Handle(), WM_APP_TRAYICON, tray::kFormCaption);
    service_.FormCreate();
    return true;
}

bool Tfm_main::LoadIcons() {
    const SIZE size = SmallIconSize(NotificationAreaDpi());
    if (size.cx == iconSize_.cx && size.cy == iconSize_.cy) return false;
    iconSize_ = size;
    ownIcons_[0].Reset(LoadTrayIcon(ctx_.instance, IDI_TRAY_RUNNING, size));
    ownIcons_[1].Reset(LoadTrayIcon(ctx_.instance, IDI_TRAY_PAUSED, size));
    for (int i = 0; i < 2; ++i) icons_[i] = ownIcons_[i] ? ownIcons_[i].Get() : LoadIconW(nullptr, IDI_APPLICATION);
    return true;
}

// The scale of a monitor, the display or the system's metrics changed: the
// icon is drawn again for the notification area's scale when its size
// changed (a scale changed without signing out), and a new menu font is
// made at the menu's next opening.
void Tfm_main::ScaleChanged(bool menuFont) {
    if (menuFont) menuStale_ = true;
    if (LoadIcons()) ShowIcon(iconIndex_);
}

void Tfm_main::OnDpiChanged(UINT, const RECT&) { ScaleChanged(false); }

void Tfm_main::KeepIcon(bool shown) {
    if (shown == !iconTimer_) return; // shown without a timer, or missing with one
    if (shown) {
        KillTimer(Handle(), kIconTimer);
        iconTimer_ = false;
    } else {
        iconTimer_ = ::SetTimer(Handle(), kIconTimer, kIconRetryMs, nullptr) != 0;
    }
}

void Tfm_main::PrepareMenu(UINT dpi) {
    if (PopupMenu1 && dpi == menuDpi_ && !menuStale_) return;
    // Everything the menu draws is made for the new scale, and a new menu
    // has its items measured again.
    menuDpi_ = dpi;
    menuStale_ = false;
    menuFont_.Reset();
    menuImages_.clear();
    for (HBITMAP b : LoadMenuImages(ctx_.instance, kMenuImage, dpi)) menuImages_.emplace_back(b);
    BuildMenu();
}

void Tfm_main::BuildMenu() {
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
    if (!menuFont_) menuFont_.Reset(ui::CreateMenuFont(menuDpi_));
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

void Tfm_main::ShowIcon(int index) {
    iconIndex_ = index ? 1 : 0;
    KeepIcon(RxTrayIcon1.Show(icons_[iconIndex_]));
}

// An icon the shell does not have yet takes the tip when the retry adds it.
void Tfm_main::ShowTip(std::string_view text) { (void)RxTrayIcon1.SetTip(win::Widen(text).c_str()); }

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
        else if (wp == kIconTimer)
            KeepIcon(RxTrayIcon1.Retry());
        return 0;
    case WM_TIMECHANGE:
        win::ForgetZoneOffset();
        service_.ClockMoved();
        return 0;
    case WM_SETTINGCHANGE:
        // A new time zone among others.
        win::ForgetZoneOffset();
        ScaleChanged(wp == SPI_SETNONCLIENTMETRICS);
        break;
    case WM_DISPLAYCHANGE:
        ScaleChanged(false);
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
            KeepIcon(RxTrayIcon1.Readd());
            return 0;
        }
        break;
    }
    return Default(msg, wp, lp);
}

void Tfm_main::RxTrayIcon1Click() {
    // A click that reaches the form while its menu is open (the menu runs
    // its own message loop) opens nothing: only one menu tracks at a time,
    // and the open one keeps what it draws with.
    if (menuOpen_) return;
    POINT pt;
    GetCursorPos(&pt);
    // The menu opens on the monitor of the pointer, drawn for its scale. Its
    // images are decoded when it first opens: on most days it never does,
    // and the tray keeps its memory small.
    PrepareMenu(ui::MonitorDpi(MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST)));
    // The menu closes when the user clicks elsewhere only if the form is the
    // foreground window while it tracks.
    SetForegroundWindow(Handle());
    menuOpen_ = true;
    TrackPopupMenuEx(PopupMenu1.Get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, Handle(), nullptr);
    menuOpen_ = false;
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
