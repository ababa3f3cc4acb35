// Identifiers of the tray form that other processes see: its window class
// and the command identifiers of its menu items (WM_COMMAND).
#pragma once

namespace bemo::tray {

inline constexpr wchar_t kFormClass[] = L"Tfm_main";
inline constexpr wchar_t kFormCaption[] = L"定时控制";

// Menu commands, 100 + the item's place in the menu.
enum Command : unsigned {
    kAbout = 101,          // aaaa1 关于
    kShowDesktop = 102,    // Ndesk 显示桌面
    kSettings = 104,       // N1 定时设置
    kPause = 105,          // N8 暂停服务
    kCancelShutdown = 106, // N9 撤消关机
    kCloseAll = 108,       // Ncloseall 关闭所有窗口
    kShutdown = 109,       // N4 关机
    kHibernate = 110,      // N5 休眠
    kStandby = 111,        // N6 待机
    kExit = 113,           // N2 退出
};

} // namespace bemo::tray
