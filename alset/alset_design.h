// The design of the settings dialog `Tfm_alset`: its place and sizes, the
// table of its controls with their indices, the list's columns, the mode
// selector's items and the toolbar's buttons.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstddef>
#include <iterator>

#include "alset/alset_ids.h"
#include "ui/controls.h"
#include "ui/design_table.h"
#include "ui/window.h"
#include "windows/picture_box.h"

namespace bemo::alset_design {

namespace id = alset_ids;

inline constexpr ui::FontDesign kFormFont{L"宋体", 14, false, false, GB2312_CHARSET};

// Design: caption "青禾定时设置", at 152, 122, client 685 x 518.
inline constexpr int kFormX = 152, kFormY = 122, kClientW = 685, kClientH = 518;
inline constexpr int kTabHeight = 20;
// First page: the list above, the editor panel, the toolbar panel below.
// The editor panel's last row holds the days of the week.
inline constexpr int kListH = 256, kEditorH = 182, kToolPanelH = 56;
// The record page's list starts below its row of controls.
inline constexpr int kLogListTop = 38;
// On a screen too small for the design the list gives way, down to this
// height (its header and a few rows).
inline constexpr int kListMinH = 100;
inline constexpr int kToolButtonW = 91, kToolButtonH = 37;
// The toolbar's width: its separators and five buttons, with room to spare;
// 以管理员身份保存 stands right of it.
inline constexpr int kToolBarW = 510;
// The images of ImageList1: 16 x 16 design pixels.
inline constexpr int kImageSize = 16;

// Indices into the design table: each row of kRows names its index, and the
// check below the table holds them in step.
enum Control : size_t {
    pctr,
    TabSheet1,
    TabSheet2,
    TabSheet3,
    TabSheet4,
    aview,
    EditorPanel,
    ToolPanel,
    ToolBar1,
    bbsvadmin,
    labMode,
    mode,
    bstop,
    labDtm1,
    dtm1,
    dtm1Clock,
    labDtm2,
    dtm2,
    dtm2Clock,
    labIbrmts,
    ibrmts,
    ibrmtsSpin,
    labirmts,
    irmts,
    irmtsSpin,
    labiwrmts,
    iwrmts,
    iwrmtsSpin,
    labSrmpic,
    srmpic,
    srmpicBrowse,
    Imgpic,
    labsrun,
    srunprg,
    srunprgBrowse,
    labSremind,
    sremind,
    labmplay,
    mplay,
    mplayPlay,
    mplayPause,
    mplayStop,
    labWeekdays,
    weekday1, // 一 (Monday) ... weekday7: 日 (Sunday), in table order
    weekday2,
    weekday3,
    weekday4,
    weekday5,
    weekday6,
    weekday7,
    bbeveryday,
    bbworkdays,
    bbweekend,
    Label4,
    edstopm,
    edstopmSpin,
    bbstop,
    chregauto,
    labPwd0,
    edpwd0,
    labPwd1,
    edpwd1,
    labPwd2,
    edpwd2,
    bbpwd,
    rbweek,
    rball,
    labLogCount,
    bbopenlog,
    lvlog,
    kControlCount
};

inline constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
inline constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
inline constexpr DWORD kSpinEdit = kEdit | ES_NUMBER;
inline constexpr DWORD kUpDown =
    WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
inline constexpr DWORD kTimeEdit = WS_VISIBLE | WS_TABSTOP | DTS_TIMEFORMAT;
inline constexpr DWORD kPage = WS_CLIPCHILDREN;
inline constexpr DWORD kCheckBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
inline constexpr DWORD kPushButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
inline constexpr int kPanel = static_cast<int>(EditorPanel);

// The pages' places are set from the page control's display area.
inline constexpr ui::DesignRow<Control> kRows[] = {
    {pctr, {WC_TABCONTROLW, id::kPctr, L"", 0, 0, kClientW, kClientH, WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP}},
    {TabSheet1, {ui::kPanelClass, id::kTabSheet1, nullptr, 4, 24, 677, 466, kPage, WS_EX_CONTROLPARENT}},
    {TabSheet2, {ui::kPanelClass, id::kTabSheet2, nullptr, 4, 24, 677, 466, kPage, WS_EX_CONTROLPARENT}},
    {TabSheet3, {ui::kPanelClass, id::kTabSheet3, nullptr, 4, 24, 677, 466, kPage, WS_EX_CONTROLPARENT}},
    {TabSheet4, {ui::kPanelClass, id::kTabSheet4, nullptr, 4, 24, 677, 466, kPage, WS_EX_CONTROLPARENT}},
    // First page.
    {aview,
     {WC_LISTVIEWW, id::kAview, L"", 0, 0, 677, kListH,
      WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS, WS_EX_CLIENTEDGE,
      nullptr, TabSheet1}},
    {EditorPanel,
     {ui::kPanelClass, id::kEditorPanel, nullptr, 0, kListH, 677, kEditorH, WS_VISIBLE, WS_EX_CONTROLPARENT, nullptr,
      TabSheet1}},
    {ToolPanel,
     {ui::kPanelClass, id::kToolPanel, nullptr, 0, kListH + kEditorH, 677, kToolPanelH, WS_VISIBLE, WS_EX_CONTROLPARENT,
      nullptr, TabSheet1}},
    {ToolBar1,
     {TOOLBARCLASSNAMEW, id::kToolBar, L"", 0, 8, kToolBarW, 44,
      WS_VISIBLE | WS_TABSTOP | TBSTYLE_FLAT | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, nullptr,
      ToolPanel}},
    // Right of the toolbar, hidden until a save is refused for want of
    // rights; it carries the shield of a command that asks for them.
    {bbsvadmin,
     {L"BUTTON", id::kBbsvadmin, L"以管理员身份保存", 514, 15, 156, 30, WS_TABSTOP | BS_PUSHBUTTON, 0, nullptr,
      ToolPanel}},
    // The editors, in the editor panel.
    {labMode, {L"STATIC", id::kLabelStatic, L"定时类型: ", 16, 12, 72, 14, kLabel, 0, nullptr, kPanel}},
    {mode,
     {WC_COMBOBOXW, id::kMode, L"", 88, 8, 113, 200, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
      nullptr, kPanel}},
    {bstop,
     {L"BUTTON", id::kBstop, L"启用否", 304, 8, 65, 17, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, nullptr, kPanel}},
    {labDtm1, {L"STATIC", id::kLabelStatic, L"起始时间: ", 16, 36, 72, 14, kLabel, 0, nullptr, kPanel}},
    {dtm1, {DATETIMEPICK_CLASSW, id::kDtm1, L"", 88, 32, 93, 22, kTimeEdit, 0, nullptr, kPanel}},
    {dtm1Clock, {L"BUTTON", id::kDtm1Clock, L"", 181, 32, 20, 22, WS_VISIBLE | BS_OWNERDRAW, 0, nullptr, kPanel}},
    {labDtm2, {L"STATIC", id::kLabelStatic, L"终止时间: ", 304, 36, 72, 14, kLabel, 0, nullptr, kPanel}},
    {dtm2, {DATETIMEPICK_CLASSW, id::kDtm2, L"", 376, 32, 93, 22, kTimeEdit, 0, nullptr, kPanel}},
    {dtm2Clock, {L"BUTTON", id::kDtm2Clock, L"", 469, 32, 20, 22, WS_VISIBLE | BS_OWNERDRAW, 0, nullptr, kPanel}},
    {labIbrmts, {L"STATIC", id::kLabelStatic, L"提前提醒(分):", 16, 59, 96, 14, kLabel, 0, nullptr, kPanel}},
    {ibrmts, {L"EDIT", id::kIbrmts, L"60", 112, 54, 89, 22, kSpinEdit, WS_EX_CLIENTEDGE, nullptr, kPanel}},
    {ibrmtsSpin, {UPDOWN_CLASSW, id::kIbrmtsSpin, L"", 0, 0, 0, 0, kUpDown, 0, nullptr, kPanel}},
    {labirmts, {L"STATIC", id::kLabirmts, L"休息时间(分):", 16, 83, 96, 14, kLabel, 0, nullptr, kPanel}},
    {irmts, {L"EDIT", id::kIrmts, L"60", 112, 78, 89, 22, kSpinEdit, WS_EX_CLIENTEDGE, nullptr, kPanel}},
    {irmtsSpin, {UPDOWN_CLASSW, id::kIrmtsSpin, L"", 0, 0, 0, 0, kUpDown, 0, nullptr, kPanel}},
    {labiwrmts, {L"STATIC", id::kLabiwrmts, L"轮流等待(分):", 304, 83, 96, 14, kLabel, 0, nullptr, kPanel}},
    {iwrmts, {L"EDIT", id::kIwrmts, L"60", 400, 78, 89, 22, kSpinEdit, WS_EX_CLIENTEDGE, nullptr, kPanel}},
    {iwrmtsSpin, {UPDOWN_CLASSW, id::kIwrmtsSpin, L"", 0, 0, 0, 0, kUpDown, 0, nullptr, kPanel}},
    {labSrmpic, {L"STATIC", id::kLabelStatic, L"提醒图像: ", 304, 59, 72, 14, kLabel, 0, nullptr, kPanel}},
    {srmpic, {L"EDIT", id::kSrmpic, L"", 376, 54, 92, 19, kEdit, WS_EX_CLIENTEDGE, nullptr, kPanel}},
    {srmpicBrowse,
     {L"BUTTON", id::kSrmpicBrowse, L"...", 468, 54, 21, 19, WS_VISIBLE | WS_TABSTOP, 0, nullptr, kPanel}},
    {Imgpic,
     {kPictureClass, id::kImgpic, nullptr, 504, 4, 169, 93, WS_VISIBLE | kPictureFit, 0, nullptr, kPanel}},
    {labsrun, {L"STATIC", id::kLabsrun, L"运行程序: ", 16, 107, 72, 14, kLabel, 0, nullptr, kPanel}},
    {srunprg, {L"EDIT", id::kSrunprg, L"", 88, 102, 92, 19, kEdit | ES_READONLY, WS_EX_CLIENTEDGE, nullptr, kPanel}},
    {srunprgBrowse,
     {L"BUTTON", id::kSrunprgBrowse, L"...", 180, 102, 21, 19, WS_VISIBLE | WS_TABSTOP, 0, nullptr, kPanel}},
    {labSremind, {L"STATIC", id::kLabelStatic, L"提示信息: ", 232, 123, 72, 14, kLabel, 0, nullptr, kPanel}},
    {sremind,
     {L"EDIT", id::kSremind, L"", 304, 104, 369, 49,
      WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE, nullptr,
      kPanel}},
    {labmplay, {L"STATIC", id::kLabmplay, L"试听音乐", 16, 131, 72, 14, kLabel, 0, nullptr, kPanel}},
    {mplay, {ui::kPanelClass, id::kMplay, nullptr, 88, 125, 85, 26, WS_VISIBLE, WS_EX_CONTROLPARENT, nullptr, kPanel}},
    {mplayPlay,
     {L"BUTTON", id::kMplayPlay, L"", 0, 0, 28, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, nullptr, mplay}},
    {mplayPause,
     {L"BUTTON", id::kMplayPause, L"", 28, 0, 28, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, nullptr, mplay}},
    {mplayStop,
     {L"BUTTON", id::kMplayStop, L"", 56, 0, 29, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, nullptr, mplay}},
    // The days of the week, Monday first, and the quick choices that set them.
    {labWeekdays, {L"STATIC", id::kLabelStatic, L"星期: ", 16, 162, 72, 14, kLabel, 0, nullptr, kPanel}},
    {weekday1, {L"BUTTON", id::kWeekday1, L"一", 88, 160, 36, 17, kCheckBox, 0, nullptr, kPanel}},
    {weekday2, {L"BUTTON", id::kWeekday1 + 1, L"二", 124, 160, 36, 17, kCheckBox, 0, nullptr, kPanel}},
    {weekday3, {L"BUTTON", id::kWeekday1 + 2, L"三", 160, 160, 36, 17, kCheckBox, 0, nullptr, kPanel}},
    {weekday4, {L"BUTTON", id::kWeekday1 + 3, L"四", 196, 160, 36, 17, kCheckBox, 0, nullptr, kPanel}},
    {weekday5, {L"BUTTON", id::kWeekday1 + 4, L"五", 232, 160, 36, 17, kCheckBox, 0, nullptr, kPanel}},
    {weekday6, {L"BUTTON", id::kWeekday1 + 5, L"六", 268, 160, 36, 17, kCheckBox, 0, nullptr, kPanel}},
    {weekday7, {L"BUTTON", id::kWeekday1 + 6, L"日", 304, 160, 36, 17, kCheckBox, 0, nullptr, kPanel}},
    {bbeveryday, {L"BUTTON", id::kBbeveryday, L"每天", 352, 157, 52, 22, kPushButton, 0, nullptr, kPanel}},
    {bbworkdays, {L"BUTTON", id::kBbworkdays, L"工作日", 408, 157, 64, 22, kPushButton, 0, nullptr, kPanel}},
    {bbweekend, {L"BUTTON", id::kBbweekend, L"周末", 476, 157, 52, 22, kPushButton, 0, nullptr, kPanel}},
    // Pause page.
    {Label4, {L"STATIC", id::kLabel4, L"暂停时间(分):", 160, 126, 96, 14, kLabel, 0, nullptr, TabSheet2}},
    {edstopm, {L"EDIT", id::kEdstopm, L"60", 256, 120, 89, 22, kSpinEdit, WS_EX_CLIENTEDGE, nullptr, TabSheet2}},
    {edstopmSpin, {UPDOWN_CLASSW, id::kEdstopmSpin, L"", 0, 0, 0, 0, kUpDown, 0, nullptr, TabSheet2}},
    {bbstop,
     {L"BUTTON", id::kBbstop, L"确认", 256, 192, 81, 33, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, nullptr,
      TabSheet2}},
    // Password page.
    {chregauto,
     {L"BUTTON", id::kChregauto, L"自动运行", 168, 24, 240, 25, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, nullptr,
      TabSheet3}},
    {labPwd0, {L"STATIC", id::kLabelStatic, L"原密码:", 168, 70, 56, 14, kLabel, 0, nullptr, TabSheet3}},
    {edpwd0, {L"EDIT", id::kEdpwd0, L"", 224, 65, 145, 22, kEdit, WS_EX_CLIENTEDGE, nullptr, TabSheet3}},
    {labPwd1, {L"STATIC", id::kLabelStatic, L"新密码:", 168, 110, 56, 14, kLabel, 0, nullptr, TabSheet3}},
    {edpwd1, {L"EDIT", id::kEdpwd1, L"", 224, 105, 145, 22, kEdit, WS_EX_CLIENTEDGE, nullptr, TabSheet3}},
    {labPwd2, {L"STATIC", id::kLabelStatic, L"新密码:", 168, 150, 56, 14, kLabel, 0, nullptr, TabSheet3}},
    {edpwd2, {L"EDIT", id::kEdpwd2, L"", 224, 145, 145, 22, kEdit, WS_EX_CLIENTEDGE, nullptr, TabSheet3}},
    {bbpwd,
     {L"BUTTON", id::kBbpwd, L"确认", 288, 200, 81, 33, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, nullptr,
      TabSheet3}},
    // Record page: the range, the count, the file, and the lines below
    // (the list fills the rest of the page).
    {rbweek,
     {L"BUTTON", id::kRbweek, L"最近 7 天", 8, 10, 88, 17, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0,
      nullptr, TabSheet4}},
    {rball, {L"BUTTON", id::kRball, L"全部", 104, 10, 64, 17, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, nullptr, TabSheet4}},
    {labLogCount, {L"STATIC", id::kLabLogCount, L"", 184, 12, 300, 14, kLabel, 0, nullptr, TabSheet4}},
    {bbopenlog,
     {L"BUTTON", id::kBbopenlog, L"打开记录文件", 552, 6, 117, 25, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0,
      nullptr, TabSheet4}},
    {lvlog,
     {WC_LISTVIEWW, id::kLvlog, L"", 0, kLogListTop, 677, 466 - kLogListTop,
      WS_VISIBLE | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
      WS_EX_CLIENTEDGE, nullptr, TabSheet4}},
};
static_assert(ui::RowsInOrder(kRows, kControlCount), "each row of the design table sits at its index");

inline constexpr auto kDesign = ui::ControlsOf(kRows);

// The autostart box's caption where the machine starts the program for
// every user.
inline constexpr const wchar_t* kChregautoMachineCaption = L"自动运行（本机所有用户）";

// Entry list columns.
struct Column {
    const wchar_t* caption;
    int width;
};
inline constexpr Column kColumns[] = {
    {L"  定时类型", 90}, {L"启否", 50},     {L"起始时间", 80}, {L"终止时间", 80},
    {L"提前提醒", 80},   {L"休息时间", 80}, {L"轮流等待", 80}, {L"星期", 110},
};
inline constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// Record list columns: 时间, 事件, 详情.
inline constexpr Column kLogColumns[] = {{L"时间", 152}, {L"事件", 90}, {L"详情", 410}};
inline constexpr int kLogColumnCount = static_cast<int>(std::size(kLogColumns));

// Mode selector: position = mode.
inline constexpr const wchar_t* kModeItems[] = {L"*无*", L"休息", L"休眠", L"待机",
                                                L"关机", L"注销", L"重启", L"运行程序"};

// Toolbar: a separator of 25 pixels, 增加, 删除, a separator of 27 pixels,
// 修改确认, 保存退出, 重载设置. Images are ImageList1's.
struct ToolDesign {
    int command; // 0: separator
    int image;   // or the separator's width
    const wchar_t* caption;
    bool enabled;
};
inline constexpr ToolDesign kTools[] = {
    {0, 25, nullptr, true},
    {id::kToolButton1, 0, L"  增加  ", true},
    {id::kBbdelset, 1, L"  删除 ", true},
    {0, 27, nullptr, true},
    {id::kToolButton3, 2, L"  修改确认  ", true},
    {id::kBbsvset, 3, L"保存退出", false},
    {id::kToolButton5, 14, L"重载设置", true},
};

} // namespace bemo::alset_design
