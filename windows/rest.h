// The rest window `Tfm_rest` (created by the launcher in mode "rest"):
// its start, and its control and command identifiers, for the program and
// its tests.
#pragma once

#include <memory>

#include "platform/app.h"
#include "ui/window.h"

namespace bemo {

// The rest process ("rest"): creates the rest window, which covers the
// screens and starts the break; null when it could not be created (the
// reason is shown in an error box).
ui::WindowPtr CreateRestWindow(AppContext& ctx);

} // namespace bemo

namespace bemo::rest_ids {

// Controls (children of the form unless noted).
inline constexpr int kLabremind = 110;
inline constexpr int kImage1 = 111;
inline constexpr int kLabtm = 112;   // on Image1
inline constexpr int kLabquit = 113; // on Image1
inline constexpr int kImgpic = 114;
inline constexpr int kPanpwd = 115;
inline constexpr int kLabel1 = 116;   // on Panpwd
inline constexpr int kPassword = 117; // on Panpwd
inline constexpr int kOKBtn = 1;      // IDOK, on Panpwd
inline constexpr int kCancelBtn = 2;  // IDCANCEL, on Panpwd
inline constexpr int kMediaPlayer1 = 118;
inline constexpr int kPlay = 119; // on MediaPlayer1
inline constexpr int kPause = 120;
inline constexpr int kStop = 121;

// Items of PopupMenu1.
inline constexpr int kN1 = 1001; // "休眠"
inline constexpr int kN2 = 1002; // "关机"
inline constexpr int kN3 = 1003; // "关于"

} // namespace bemo::rest_ids
