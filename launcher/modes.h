// Entry points of the process modes. Each creates its window; the launcher
// runs the message loop when a main window was created.
#pragma once

#include "platform/app.h"

namespace bemo {

// Tray service (no arguments): creates the hidden tray form as main window.
bool CreateTrayForm(AppContext& ctx);
// "remind": shows the reminder modally and returns when it has closed.
void RunReminder(AppContext& ctx);
// "passwd": shows the password dialog modally.
void RunPasswordDialog(AppContext& ctx);
// "alset": password first (unless "/auto"), then the settings dialog as
// main window; false when no main window was created.
bool CreateSettingsDialog(AppContext& ctx);
// "rest": creates the rest window as main window.
bool CreateRestWindow(AppContext& ctx);

} // namespace bemo
