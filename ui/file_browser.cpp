/*
 * Wraps the system's open-file dialog: preloads the current file's folder and name, and returns
 * the chosen path, or nothing when the dialog returns false.
 */
#include "ui/file_browser.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace bemo::ui {

std::optional<std::wstring> BrowseForFile(HWND owner, const std::wstring& filter, const std::wstring& current,
                                          const wchar_t* title) {
    // A large zeroed buffer, so a long path still fits and ends with a NUL.
    std::vector<wchar_t> file(32768, L'\0');
    std::wstring initialDir;
    if (!current.empty()) {
        // Splits at the last slash or backslash: a current path of C:\music\a.mp3 gives the folder
        // C:\music and the name a.mp3; without a separator the whole text is the name.
        const size_t cut = current.find_last_of(L"\\/");
        if (cut != std::wstring::npos) initialDir = current.substr(0, cut);
        const std::wstring name = cut == std::wstring::npos ? current : current.substr(cut + 1);
        // The name is copied only if it is shorter than the buffer, leaving room for the
        // terminating NUL.
        if (name.size() < file.size()) std::copy(name.begin(), name.end(), file.begin());
    }
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    ofn.lpstrTitle = title;
    // OFN_NOCHANGEDIR keeps the process's current directory unchanged by browsing.
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER;
    if (!GetOpenFileNameW(&ofn)) return std::nullopt;
    return std::wstring(file.data());
}

} // namespace bemo::ui
