// The password dialog `TPasswordDlg`.
#pragma once

#include <windows.h>

#include "platform/app.h"

namespace bemo {

// Loads the stored password, shows the dialog modally and writes the answer
// to the result slot: 3 accepted, -3 refused, 4 cancelled (also when closed
// from its caption bar). Returns when the dialog has closed.
void ShowPasswordDialog(AppContext& ctx, HWND owner);

// The password process ("passwd"): the dialog with no owner.
void RunPasswordDialog(AppContext& ctx);

} // namespace bemo
