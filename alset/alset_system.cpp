#include "alset/alset_system.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/handles.h"
#include "platform/text.h"

namespace bemo {

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"zedororo";

// The Run key, created when missing; empty when it can be neither opened
// nor created.
win::KeyHandle OpenRunKey() {
    win::KeyHandle key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Put(), nullptr) !=
        ERROR_SUCCESS)
        key.Release(); // nothing was opened
    return key;
}

} // namespace

bool WinAlsetSystem::FileExists(const std::string& path) const {
    if (path.empty()) return false;
    const DWORD a = GetFileAttributesW(win::Widen(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

AlsetSystem::RunValue WinAlsetSystem::QueryRunValue() {
    const win::KeyHandle key = OpenRunKey();
    if (!key) return RunValue::Unavailable;
    const bool present = RegQueryValueExW(key.Get(), kRunValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    return present ? RunValue::Present : RunValue::Absent;
}

bool WinAlsetSystem::SetRunValue(bool present) {
    const win::KeyHandle key = OpenRunKey();
    if (!key) return false;
    LSTATUS st;
    if (present) {
        // The quoted full path of the running executable, no arguments.
        const std::wstring data = L"\"" + win::Widen(exePath_) + L"\"";
        st = RegSetValueExW(key.Get(), kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                            static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    } else {
        st = RegDeleteValueW(key.Get(), kRunValue);
        if (st == ERROR_FILE_NOT_FOUND) st = ERROR_SUCCESS; // already gone
    }
    return st == ERROR_SUCCESS;
}

// The file's own "open" (Notepad for a .log file on a Windows as it comes),
// or Notepad where no program is registered for it.
bool WinAlsetSystem::OpenInEditor(const std::string& path) {
    const std::wstring file = win::Widen(path);
    if (reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32)
        return true;
    const std::wstring quoted = L"\"" + file + L"\"";
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", L"notepad.exe", quoted.c_str(), nullptr,
                                                   SW_SHOWNORMAL)) > 32;
}

} // namespace bemo
