// The settings dialog `Tfm_alset`: the schedule editor, the pause page and
// the password page with the autostart box.
#pragma once

#include "platform/app.h"

namespace bemo {

// Creates the settings dialog as the process's main window and runs its
// start-up sequence. False when no window remains (it could not be
// created, or the start-up sequence already ended it, as "/auto" does);
// otherwise the process's message loop runs until it is destroyed.
bool CreateAlsetForm(AppContext& ctx);

} // namespace bemo
