// Values of the shared result slot: the one answer that a child process
// hands back to the process that started it.
#pragma once

#include <cstdint>

namespace bemo::slot {

inline constexpr int32_t kClear = 0;       // the tray at start-up, the settings dialog first of all
inline constexpr int32_t kNoPause = 1;     // the tray, before the pause page
inline constexpr int32_t kReloaded = 1;    // the tray, after reloading a saved schedule
inline constexpr int32_t kPausePage = 1;   // the settings dialog, opened on its pause page alone
inline constexpr int32_t kRestOver = 1;    // rest window: the break ran out or the password ended it
inline constexpr int32_t kRestShown = 2;   // rest window: shown, not yet over
inline constexpr int32_t kAccepted = 3;    // password dialog
inline constexpr int32_t kRefused = -3;    // password dialog
inline constexpr int32_t kCancelled = 4;   // password dialog
inline constexpr int32_t kRestHibernate = 11; // rest window: the user chose 休眠
inline constexpr int32_t kRestShutdown = 12;  // rest window: the user chose 关机
inline constexpr int32_t kSaved = 100;     // settings dialog: the schedule was saved
inline constexpr int32_t kPauseBase = 300; // pause page: 300 + minutes

// The tray's rest loop takes these as the end of a break.
constexpr bool EndsRest(int32_t value) { return value == kRestOver || value > 10; }

} // namespace bemo::slot
