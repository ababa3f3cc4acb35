// Plain windows of a mode's class, used until the mode's full window
// exists. They close normally and never write to the result slot.
#pragma once

#include <windows.h>

#include "launcher/modes.h"

namespace bemo::minimal {

HWND MakeWindow(AppContext& ctx, const wchar_t* cls, const wchar_t* caption, bool main);
void RunModal(HWND w);

} // namespace bemo::minimal
