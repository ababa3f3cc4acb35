// The tray menu's small images, cut from one strip bitmap resource.
#pragma once

#include <windows.h>

#include <vector>

namespace bemo {

// Square images side by side in a 32-bit bitmap resource, each returned as
// a 32-bit DIB section with multiplied alpha (what menus blend). Empty when
// the resource is missing or not a 32-bit strip. The caller owns the
// bitmaps.
std::vector<HBITMAP> LoadImageStrip(HINSTANCE inst, int resourceId);

} // namespace bemo
