// The message loop of a modeless form that behaves as a dialog box.
#pragma once

#include <windows.h>

namespace bemo::ui {

// Runs the thread's messages while `dialog` exists. Keys (Tab, Enter, Esc,
// arrows) go through IsDialogMessage of the top-level window they are for
// when that window is `dialog` or a window `dialog` owns (a pop-up of the
// form), and that window is enabled. A WM_QUIT ends the loop and is posted
// again for whoever runs the loop outside.
void RunDialogLoop(HWND dialog);

} // namespace bemo::ui
