// Helpers for tests that run the real executable as a user would: start it
// in a folder of its own, find its windows, wait for it, end it.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace bemo::test {

// The executable under test (the first command-line argument of the test
// program), as a Windows path.
std::wstring BemoExe();
// Path given as a Unix or Windows path, as a Windows path.
std::wstring ToWindowsPath(const std::string& path);

// A fresh folder under the temp folder (name may contain spaces) with a copy
// of the executable in it; removed at destruction.
class Sandbox {
public:
    explicit Sandbox(const std::wstring& name = L"bemo sandbox");
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::wstring& Dir() const { return dir_; } // with trailing backslash
    const std::wstring& Exe() const { return exe_; }
    std::wstring Ini() const { return dir_ + L"bemo.ini"; }
    void WriteFile(const std::wstring& name, const std::string& bytes) const;
    std::string ReadFile(const std::wstring& name) const;
    bool Exists(const std::wstring& name) const;

private:
    std::wstring dir_;
    std::wstring exe_;
};

class Process {
public:
    Process() = default;
    // Starts `commandLine` (the whole line, exe included), with the
    // environment of this process and the `NAME=value` entries of `env`.
    explicit Process(const std::wstring& commandLine, const std::vector<std::wstring>& env = {});
    // A process that some other process started; not Started() when it
    // cannot be opened.
    static Process Attach(DWORD pid);
    ~Process();
    Process(Process&& o) noexcept;
    Process& operator=(Process&& o) noexcept;

    bool Started() const { return handle_ != nullptr; }
    DWORD Id() const { return id_; }
    // True when the process ended within the time; its exit code in `code`.
    bool WaitExit(std::chrono::milliseconds timeout, DWORD* code = nullptr) const;
    bool Running() const;
    void Kill();
    // When the process was created, and when it ended (nullopt while it
    // runs), as the system recorded it (UTC).
    FILETIME CreationTime() const;
    std::optional<FILETIME> ExitTime() const;
    // Visible or hidden top-level windows of the process.
    std::vector<HWND> TopWindows(bool visibleOnly) const;
    // Waits for a top-level window of the process with the class (and, if
    // given, the caption).
    HWND WaitWindow(const std::wstring& cls, std::chrono::milliseconds timeout,
                    const std::wstring& caption = L"", bool visibleOnly = true) const;

private:
    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
};

std::wstring Quote(const std::wstring& s);
std::wstring WindowText(HWND w);
std::wstring ClassName(HWND w);
// The shared result slot, opened by this process at its first use and held
// for its whole run, so that values written by the processes under test
// stay readable after they ended.
bemo::win::SharedSlot& Slot();

// Polls `pred` every 20 ms until it holds or the time is up.
template <typename Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        Sleep(20);
    }
}

// Seconds from `from` to `to`.
double SecondsBetween(const FILETIME& from, const FILETIME& to);

// The executable under test is the first argument of every test program
// that runs it (support/exe_main.cpp).
void SetBemoExe(const std::wstring& exe);

} // namespace bemo::test
