// The reminder window `Tfm_remind`.
#pragma once

#include <windows.h>

#include <string_view>

#include "platform/app.h"

namespace bemo {

// Creates the reminder, fills it and shows it modally (owned by `owner`, or
// by the application window when null); returns when it has closed.
// `caption` empty keeps the design caption "提醒". `args` are the command
// line whose argument 5 (when it has more than 4 arguments) gives the
// seconds until the window closes itself; null means no auto-close (the
// settings dialog's notices).
void ShowReminder(AppContext& ctx, HWND owner, std::string_view caption, std::string_view message,
                  std::string_view picture, const CommandLine* args);

// The reminder process ("remind"): the reminder of the command line, shown
// modally; returns when it has closed.
void RunReminder(AppContext& ctx);

// The settings dialog's message box: the text with the built-in
// information picture, no auto-close.
inline void ShowNotice(AppContext& ctx, HWND owner, std::string_view text) {
    ShowReminder(ctx, owner, {}, text, "0", nullptr);
}

} // namespace bemo
