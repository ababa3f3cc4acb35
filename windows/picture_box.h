// The picture box of the forms: a control that shows a Picture over its
// parent's background, fitted and centred with kPictureFit, otherwise at
// its own size from the top-left corner. Like a panel it hands its
// children's notifications on, so labels may lie on it.
#pragma once

#include <windows.h>

namespace bemo {

class Picture;

inline constexpr wchar_t kPictureClass[] = L"BemoPicture";
inline constexpr DWORD kPictureFit = 0x0001;

// Registers the class once per process; a form whose design holds picture
// boxes calls it before it creates its controls. False when it failed.
bool RegisterPictureBox(HINSTANCE inst);
// Shows `picture` (not owned; nullptr shows nothing) and repaints the box
// with the controls on it.
void SetPicture(HWND box, const Picture* picture);

} // namespace bemo
