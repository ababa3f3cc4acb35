// The settings dialog `Tfm_alset`: the schedule editor, the pause page and
// the password page with the autostart box.
#pragma once

#include <memory>

#include "platform/app.h"
#include "ui/window.h"

namespace bemo {

// The settings process ("alset"): the password first (unless "/auto"),
// then the settings dialog as the process's main window with its start-up
// sequence. Null when no window remains (the password was not accepted,
// the window could not be created, or the start-up sequence already ended
// it, as "/auto" does).
ui::WindowPtr CreateSettingsDialog(AppContext& ctx);

} // namespace bemo
