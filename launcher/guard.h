// Names of the per-mode single-instance guards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bemo {

constexpr std::string_view kTrayGuardName = "ndmeu7euue833";
constexpr std::string_view kModeGuardPrefix = "faa82s_";
// Guard names are built in a buffer of 100 bytes: 99 and a terminator.
constexpr size_t kGuardNameMax = 99;

// The guard name for a process, or nullopt when argument 1 (in the ANSI
// bytes in which the name is built) would not fit the 99-byte name.
// `arg2` counts only for the settings process that saves with
// administrator rights (`alset /elevated`): its guard is its own, since the
// dialog that started it holds the settings dialog's and waits for it,
// and one such save runs at a time.
std::optional<std::string> GuardName(int argCount, std::string_view arg1, std::string_view arg2 = {});

} // namespace bemo
