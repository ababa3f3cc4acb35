/*
 * Reports errors in a modal message box with an OK button and error icon.
 */
#include "platform/app.h"

namespace bemo {

void ShowErrorBox(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), kAppTitle, MB_OK | MB_ICONERROR);
}

} // namespace bemo
