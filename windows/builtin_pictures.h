// The built-in pictures of the notification windows, read from the
// executable's resources once per process and scale. Each is drawn for
// every picture scale; a window takes the drawing for its DPI.
#pragma once

#include <windows.h>

#include "picture/picture.h"

namespace bemo {

// The information icon of the reminder: 64 x 64 design pixels.
inline constexpr int kInfoPictureSize = 64;
const Picture& InfoPicture(UINT dpi);
// The rest window's logo: 148 x 160 design pixels.
inline constexpr int kRestLogoWidth = 148, kRestLogoHeight = 160;
const Picture& RestLogoPicture(UINT dpi);
// The password dialog's icon at `size` x `size` pixels (the small or large
// icon size of a DPI); nullptr when it cannot be made.
HICON DialogIcon(int size);

} // namespace bemo
