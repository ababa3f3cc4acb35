// The system's dialog for choosing one existing file to open.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace bemo::ui {

// Asks for an existing file. `filter` holds pairs of description and
// pattern, each ended by a NUL (the dialog's own form); `current` is the
// file shown first (its folder opens, its name is preset); `title` null
// gives the system's title. The path chosen, or nothing when the user
// cancelled.
std::optional<std::wstring> BrowseForFile(HWND owner, const std::wstring& filter, const std::wstring& current,
                                          const wchar_t* title);

} // namespace bemo::ui
