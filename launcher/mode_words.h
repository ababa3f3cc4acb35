// The mode words of the program's processes: argument 1 of a child's
// command line, and the start-up's choice of window. No word: the tray.
#pragma once

#include <string_view>

namespace bemo::mode {

inline constexpr std::string_view kRemind = "remind"; // the reminder window
inline constexpr std::string_view kPasswd = "passwd"; // the password dialog
inline constexpr std::string_view kAlset = "alset";   // the settings dialog
inline constexpr std::string_view kRest = "rest";     // the rest window

} // namespace bemo::mode
