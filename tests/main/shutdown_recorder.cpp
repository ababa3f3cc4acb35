// Stands in for the system's shutdown tool in tests that run the real
// program: a "shutdown.exe" beside the executable runs instead of the
// system's. It appends the moment it was started (its creation time, UTC,
// in 100 ns units since 1601, as a decimal number) with a line break to
// "shutdown.times", then its whole command line, as it was given, in UTF-8
// and with a line break to "shutdown.log", both beside itself, and does
// nothing else.
#include <windows.h>

#include <string>

namespace {

bool Append(const std::wstring& file, const std::string& bytes) {
    HANDLE h = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return true;
}

} // namespace

int main() {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    ULARGE_INTEGER u;
    u.LowPart = created.dwLowDateTime;
    u.HighPart = created.dwHighDateTime;

    const wchar_t* line = GetCommandLineW();
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n);
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1);

    const int len = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(len > 0 ? len - 1 : 0), '\0');
    if (len > 1) WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8.data(), len, nullptr, nullptr);
    utf8 += '\n';

    if (!Append(folder + L"shutdown.times", std::to_string(u.QuadPart) + "\n")) return 1;
    return Append(folder + L"shutdown.log", utf8) ? 0 : 1;
}
