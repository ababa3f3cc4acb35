// The built-in pictures of the notification windows, read once per process
// from the executable's resources.
#pragma once

#include <windows.h>

#include "picture/picture.h"

namespace bemo {

// The 64 x 64 information icon of the reminder.
const Picture& InfoPicture();
// The rest window's 148 x 160 logo.
const Picture& RestLogoPicture();
// The password dialog's 16 x 16 icon; nullptr when it cannot be made.
HICON DialogIcon();

} // namespace bemo
