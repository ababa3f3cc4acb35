// The settings dialog `Tfm_alset`: the schedule editor, the pause page and
// the password page with the autostart box.
#pragma once

#include "platform/app.h"
#include "ui/window.h"

namespace bemo {

// The settings process ("alset"): the password first (unless "/auto"),
// then the settings dialog as the process's main window with its start-up
// sequence, and the dialog's own message loop (which gives the dialog and
// its clock pop-up their keyboard: Tab, Enter, Esc) until the dialog
// closes. Returns when the password was not accepted, the window could not
// be created, the start-up sequence ended it (as "/auto" does) or the user
// closed it.
void RunSettingsDialog(AppContext& ctx);

} // namespace bemo
