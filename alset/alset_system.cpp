#include "alset/alset_system.h"

#include <windows.h>

#include <shellapi.h>

#include <vector>

#include "platform/handles.h"
#include "platform/process.h"
#include "platform/settings_file.h"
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

bool WinAlsetSystem::MachineRunValue() {
    // The 64-bit view, where the machine's package writes it, whatever this
    // build's bitness.
    win::KeyHandle key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_READ | KEY_WOW64_64KEY, key.Put()) != ERROR_SUCCESS) {
        key.Release(); // nothing was opened
        return false;
    }
    return RegQueryValueExW(key.Get(), kRunValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

Outcome WinAlsetSystem::NewTempFile(std::string& path) {
    std::vector<wchar_t> folder(MAX_PATH + 1);
    const DWORD n = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (n == 0 || n >= folder.size()) return Outcome::Failure(win::ErrorText(n == 0 ? GetLastError() : ERROR_BUFFER_OVERFLOW));
    wchar_t name[MAX_PATH + 1] = {};
    if (GetTempFileNameW(folder.data(), L"bmo", 0, name) == 0) return Outcome::Failure(win::ErrorText(GetLastError()));
    path = win::Narrow(name);
    return Outcome::Success();
}

std::unique_ptr<FileStore> WinAlsetSystem::FileAt(const std::string& path) {
    return std::make_unique<win::SettingsFile>(win::SettingsFile::AtPath(path));
}

void WinAlsetSystem::RemoveFile(const std::string& path) {
    // A file that is already gone is what was wanted.
    Ignore(DeleteFileW(win::Widen(path).c_str()));
}

ElevatedRun WinAlsetSystem::RunElevated(const std::string& arguments) {
    const std::wstring file = win::Widen(exePath_);
    const std::wstring params = win::Widen(arguments);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.hwnd = owner_;
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpParameters = params.c_str();
    info.nShow = SW_SHOWNORMAL;
    ElevatedRun run;
    // The elevated process shows its password dialog: it may take the
    // foreground from this one.
    Ignore(AllowSetForegroundWindow(ASFW_ANY));
    if (!ShellExecuteExW(&info)) {
        const DWORD err = GetLastError();
        run.start = err == ERROR_CANCELLED ? ElevatedRun::Start::Cancelled : ElevatedRun::Start::Failed;
        run.error = win::ErrorText(err);
        return run;
    }
    if (!info.hProcess) {
        // Started through something that hands back no process: its end
        // and its answer cannot be known.
        run.error = win::ErrorText(ERROR_INVALID_HANDLE);
        return run;
    }
    const win::KernelHandle process(info.hProcess);
    win::WaitDispatchingMessages(process.Get());
    DWORD code = 0;
    if (!GetExitCodeProcess(process.Get(), &code)) code = STILL_ACTIVE;
    run.start = ElevatedRun::Start::Ran;
    run.exitCode = code;
    return run;
}

} // namespace bemo
