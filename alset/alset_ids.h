// Control and command identifiers of the settings dialog `Tfm_alset`, also
// used by the tests that drive the dialog from outside.
#pragma once

namespace bemo::alset_ids {

enum : int {
    // Page control and pages.
    kPctr = 1000,
    kTabSheet1 = 1001,
    kTabSheet2 = 1002,
    kTabSheet3 = 1003,
    kTabSheet4 = 1004,
    // First page.
    kAview = 1010,
    kEditorPanel = 1011,
    kToolPanel = 1012,
    kToolBar = 1013,
    kMode = 1020,
    kBstop = 1021,
    kDtm1 = 1022,
    kDtm2 = 1023,
    kDtm1Clock = 1024,
    kDtm2Clock = 1025,
    kIbrmts = 1026,
    kIrmts = 1027,
    kIwrmts = 1028,
    kIbrmtsSpin = 1029,
    kIrmtsSpin = 1030,
    kIwrmtsSpin = 1031,
    kSrmpic = 1032,
    kSrmpicBrowse = 1033,
    kImgpic = 1034,
    kSrunprg = 1035,
    kSrunprgBrowse = 1036,
    kSremind = 1037,
    kMplay = 1038,
    kMplayPlay = 1039,
    kMplayPause = 1040,
    kMplayStop = 1041,
    kLabirmts = 1042,
    kLabiwrmts = 1043,
    kLabsrun = 1044,
    kLabmplay = 1045,
    kLabelStatic = 1046, // labels without a role of their own
    // The days of the week: kWeekday1 (Monday) to kWeekday1 + 6 (Sunday).
    kWeekday1 = 1050,
    kBbeveryday = 1057, // 每天
    kBbworkdays = 1058, // 工作日
    kBbweekend = 1059,  // 周末
    // Toolbar commands.
    kToolButton1 = 1101, // 增加
    kBbdelset = 1102,    // 删除
    kToolButton3 = 1103, // 修改确认
    kBbsvset = 1104,     // 保存退出
    kToolButton5 = 1105, // 重载设置
    kBbsvadmin = 1106,   // 以管理员身份保存, beside the toolbar
    // Pause page.
    kLabel4 = 1201,
    kEdstopm = 1202,
    kEdstopmSpin = 1203,
    kBbstop = 1204,
    // Password page.
    kChregauto = 1301,
    kEdpwd0 = 1302,
    kEdpwd1 = 1303,
    kEdpwd2 = 1304,
    kBbpwd = 1305,
    // Record page.
    kRbweek = 1501,      // 最近 7 天
    kRball = 1502,       // 全部
    kLabLogCount = 1503, // how many lines are listed
    kBbopenlog = 1504,   // 打开记录文件
    kLvlog = 1505,
    // Clock pop-up.
    kClockAm = 1401,
    kClockPm = 1402,
    kClockOk = 1403,
    kClockHint = 1404,
};

} // namespace bemo::alset_ids
