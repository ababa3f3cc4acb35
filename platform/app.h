// The process-wide application object: its hidden top-level window, which
// carries the application title, owns the forms and stands for the
// program in the taskbar rules.
#pragma once

#include <windows.h>

#include <string>

#include "data/data.h"
#include "launcher/cmdline.h"

namespace bemo {

inline constexpr wchar_t kAppTitle[] = L"青禾定时";

struct AppContext {
    HINSTANCE instance = nullptr;
    HWND appWindow = nullptr; // hidden application window, caption = title
    TdataM* data = nullptr;
    CommandLine args;
    std::string exePath; // UTF-8 full path of the executable
    // The process's exit code when its mode has no message loop of its own
    // that gives one.
    int exitCode = 0;
};

// Shows an error box titled with the application title.
void ShowErrorBox(HWND owner, const std::wstring& text);

} // namespace bemo
