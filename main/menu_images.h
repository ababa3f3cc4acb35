// The tray menu's small images, drawn for the display's scale.
#pragma once

#include <windows.h>

#include <vector>

namespace bemo {

// The menu images of `designSize` design pixels at `dpi` (the built-in
// strip drawn for the nearest scale at or above it), each a 32-bit DIB
// section with multiplied alpha (what menus blend). Empty when the
// resources are missing. The caller owns the bitmaps.
std::vector<HBITMAP> LoadMenuImages(HINSTANCE inst, int designSize, UINT dpi);

} // namespace bemo
