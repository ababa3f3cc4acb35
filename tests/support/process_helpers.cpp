/*
 * Runs the executable under test the way a user would. Sandbox makes a fresh temp folder holding a
 * copy of the executable. On destruction it ends every process whose image lies in that folder,
 * then deletes the tree. Process wraps a handle from CreateProcessW or OpenProcess, kills a
 * process that is still running when the object is destroyed, and finds the process's top-level
 * windows by enumerating all windows and matching the owning process id. SetBemoExe must store the
 * executable's path before any Sandbox copies it, and Slot opens the shared result slot once and
 * keeps it open.
 */
#include "support/process_helpers.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

namespace bemo::test {

namespace {
std::wstring g_exe;

// Converts UTF-8 to UTF-16 in two calls: the first, given no buffer, returns the count of wide
// characters, and the second fills a string of exactly that length. Empty input returns early
// because a zero length would make the first call fail.
std::wstring Widen(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// Deletes a folder and everything below it, depth first. `dir` must end with a backslash, because
// names are appended directly and the search pattern is dir + "*". Attributes are reset before
// each delete so that read-only entries do not refuse removal. Failures are ignored, so a missing
// folder does nothing.
void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = fd.cFileName;
            // The enumeration also lists the folder itself and its parent; recursing into them
            // would climb out of the tree.
            if (name == L"." || name == L"..") continue;
            const std::wstring full = dir + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full + L"\\");
            } else {
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            }
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    // Runs after the loop because a folder can only be removed once it is empty.
    SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(dir.c_str());
}
} // namespace

// Only a path starting with '/' is treated as Unix: slashes become backslashes and Z: is prefixed,
// e.g. "/tmp/bemo.exe" becomes "Z:\tmp\bemo.exe". Any other path is widened and otherwise returned
// unchanged.
std::wstring ToWindowsPath(const std::string& path) {
    std::wstring w = Widen(path);
    if (!w.empty() && w[0] == L'/') {
        for (auto& ch : w)
            if (ch == L'/') ch = L'\\';
        w = L"Z:" + w;
    }
    return w;
}

std::wstring BemoExe() { return g_exe; }
void SetBemoExe(const std::wstring& exe) { g_exe = exe; }

// The folder name joins the given name, this process's id and a per-process counter, e.g. "bemo
// sandbox 1234-1\", so two sandboxes in one run, or in two test programs running at once, get
// different folders.
Sandbox::Sandbox(const std::wstring& name) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    static int counter = 0;
    dir_ = std::wstring(tmp) + name + L" " + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter) + L"\\";
    // Clears anything left under the same name by an earlier run whose process id was reused.
    RemoveTree(dir_);
    CreateDirectoryW(dir_.c_str(), nullptr);
    exe_ = dir_ + L"bemo.exe";
    // FALSE lets the copy overwrite an existing file. A failed copy is recorded as a test failure,
    // but the sandbox is still constructed.
    if (!CopyFileW(g_exe.c_str(), exe_.c_str(), FALSE))
        ADD_FAILURE() << "cannot copy the executable under test, error " << GetLastError();
}

namespace {

// Ends every process whose executable lies in the folder (a child that a
// tray started just before it was ended may still be on its way).
void EndProcessesIn(const std::wstring& dir) {
    // Up to five rounds of snapshot and terminate, because a process may start another one from
    // the folder while it is being ended. A round that finds nothing returns.
    for (int round = 0; round < 5; ++round) {
        std::vector<DWORD> found;
        HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snap == INVALID_HANDLE_VALUE) return;
        PROCESSENTRY32W pe{};
        pe.dwSize = sizeof pe;
        for (BOOL more = Process32FirstW(snap, &pe); more; more = Process32NextW(snap, &pe)) {
            HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pe.th32ProcessID);
            if (!p) continue;
            wchar_t image[MAX_PATH * 2] = L"";
            DWORD n = MAX_PATH * 2;
            // Matches on a prefix of the image path, compared ordinally without case. Because the
            // folder path ends with a backslash, a sibling folder whose name only begins the same
            // way does not match.
            if (QueryFullProcessImageNameW(p, 0, image, &n) && n > dir.size() &&
                CompareStringOrdinal(image, static_cast<int>(dir.size()), dir.c_str(), static_cast<int>(dir.size()),
                                     TRUE) == CSTR_EQUAL)
                found.push_back(pe.th32ProcessID);
            CloseHandle(p);
        }
        CloseHandle(snap);
        if (found.empty()) return;
        for (DWORD pid : found) {
            // Waits up to five seconds for each process to exit, so its executable is no longer in
            // use when the tree is deleted.
            if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
                TerminateProcess(p, 9);
                WaitForSingleObject(p, 5000);
                CloseHandle(p);
            }
        }
    }
}

} // namespace

// Processes are ended first, because a running copy of bemo.exe keeps its file in use and the
// delete would fail.
Sandbox::~Sandbox() {
    EndProcessesIn(dir_);
    RemoveTree(dir_);
}

// CREATE_ALWAYS creates or truncates the file. Attributes are reset first because CREATE_ALWAYS
// fails on an existing read-only or hidden file. On failure, ASSERT_NE returns from this void
// function and leaves the test failed.
void Sandbox::WriteFile(const std::wstring& name, const std::string& bytes) const {
    const std::wstring p = dir_ + name;
    SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE h = CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
}

// Returns an empty string when the file cannot be opened, so a missing file reads like an empty
// one; Exists tells the two apart. The share flags allow reading while the process under test
// still holds the file open. The result is trimmed to the bytes actually read.
std::string Sandbox::ReadFile(const std::wstring& name) const {
    HANDLE h = CreateFileW((dir_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string s(GetFileSize(h, nullptr), '\0');
    DWORD n = 0;
    ::ReadFile(h, s.data(), static_cast<DWORD>(s.size()), &n, nullptr);
    CloseHandle(h);
    s.resize(n);
    return s;
}

bool Sandbox::Exists(const std::wstring& name) const {
    return GetFileAttributesW((dir_ + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

Process::Process(const std::wstring& commandLine, const std::vector<std::wstring>& env) {
    std::wstring line = commandLine;
    // The environment block: this process's entries, those of `env` in
    // place of any of the same name.
    std::wstring block;
    if (!env.empty()) {
        // The name is the text before the first '=' found from index 1, so entries that begin with
        // '=' keep that leading '=' as part of their name.
        auto nameOf = [](const std::wstring& e) { return e.substr(0, e.find(L'=', 1)); };
        wchar_t* own = GetEnvironmentStringsW();
        for (const wchar_t* p = own; *p; p += wcslen(p) + 1) {
            const std::wstring entry = p;
            bool replaced = false;
            // Names compare without case. An entry of this process that `env` also names is
            // dropped, so the value from `env` is the only one.
            for (const std::wstring& e : env) replaced = replaced || lstrcmpiW(nameOf(e).c_str(), nameOf(entry).c_str()) == 0;
            if (!replaced) block += entry + L'\0';
        }
        FreeEnvironmentStringsW(own);
        // The entries of `env` come last, and an extra terminator closes the block, which must end
        // in two nulls.
        for (const std::wstring& e : env) block += e + L'\0';
        block += L'\0';
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command-line buffer, hence the copy in `line`. With `env`
    // empty, nullptr passes this process's environment on unchanged; otherwise the Unicode flag is
    // required because the block is wide. On failure handle_ stays null and Started() is false.
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, env.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT,
                       env.empty() ? nullptr : block.data(), nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        handle_ = pi.hProcess;
        id_ = pi.dwProcessId;
    }
}

// Opens the process with the rights that waiting, querying and killing use. The id is set only
// when the open succeeded.
Process Process::Attach(DWORD pid) {
    Process p;
    p.handle_ = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (p.handle_) p.id_ = pid;
    return p;
}

// A process still running when its object is destroyed is killed, attached ones included, so a
// failed test leaves nothing behind.
Process::~Process() {
    if (handle_) {
        if (Running()) Kill();
        CloseHandle(handle_);
    }
}

Process::Process(Process&& o) noexcept : handle_(o.handle_), id_(o.id_) {
    o.handle_ = nullptr;
    o.id_ = 0;
}

// Destroying the current contents first kills any process this object still runs before it takes
// over the other's handle.
Process& Process::operator=(Process&& o) noexcept {
    if (this != &o) {
        this->~Process();
        handle_ = o.handle_;
        id_ = o.id_;
        o.handle_ = nullptr;
        o.id_ = 0;
    }
    return *this;
}

// An object with no handle counts as already ended. The exit code is fetched only after the wait
// succeeded.
bool Process::WaitExit(std::chrono::milliseconds timeout, DWORD* code) const {
    if (!handle_) return true;
    if (WaitForSingleObject(handle_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return false;
    if (code) GetExitCodeProcess(handle_, code);
    return true;
}

// A zero-length wait returns WAIT_TIMEOUT only while the process object is unsignalled, that is,
// still running.
bool Process::Running() const { return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }

void Process::Kill() {
    if (handle_) {
        TerminateProcess(handle_, 9);
        WaitForSingleObject(handle_, 5000);
    }
}

FILETIME Process::CreationTime() const {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (handle_) GetProcessTimes(handle_, &created, &exited, &kernel, &user);
    return created;
}

// The exit time means something only once the process has ended, so a running process yields
// nullopt.
std::optional<FILETIME> Process::ExitTime() const {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!handle_ || Running() || !GetProcessTimes(handle_, &created, &exited, &kernel, &user)) return std::nullopt;
    return exited;
}

namespace {
struct EnumCtx {
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND>* out;
};
// Collects each top-level window owned by the context's process, skipping hidden ones when asked.
// Returning TRUE continues the enumeration over all windows.
BOOL CALLBACK EnumProc(HWND w, LPARAM lp) {
    auto* c = reinterpret_cast<EnumCtx*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == c->pid && (!c->visibleOnly || IsWindowVisible(w))) c->out->push_back(w);
    return TRUE;
}
} // namespace

std::vector<HWND> Process::TopWindows(bool visibleOnly) const {
    std::vector<HWND> out;
    EnumCtx ctx{id_, visibleOnly, &out};
    EnumWindows(EnumProc, reinterpret_cast<LPARAM>(&ctx));
    return out;
}

// Rechecks the whole window list on every 20 ms poll. The first window in enumeration order with
// the exact class, and the exact caption when one is given, wins. A zero timeout makes a single
// check, and a timeout returns nullptr.
HWND Process::WaitWindow(const std::wstring& cls, std::chrono::milliseconds timeout, const std::wstring& caption,
                         bool visibleOnly) const {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w : TopWindows(visibleOnly)) {
                if (ClassName(w) == cls && (caption.empty() || WindowText(w) == caption)) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

// Double quotes keep a path with spaces, as sandbox folders have, a single argument. Quotes inside
// `s` are not escaped.
std::wstring Quote(const std::wstring& s) { return L"\"" + s + L"\""; }

// The slot and the result of its open are function statics, so Open runs once, on the first call,
// and the slot stays open for the whole run. Each call records a test failure if that open failed.
bemo::win::SharedSlot& Slot() {
    static bemo::win::SharedSlot slot;
    static const bool open = [] { return slot.Open().ok; }();
    EXPECT_TRUE(open) << "the shared result slot cannot be opened";
    return slot;
}

// FILETIMEs count 100-nanosecond units, hence the division by 1e7; e.g. values 10,000,000 apart
// give 1.0 second. The result is negative when `to` comes before `from`.
double SecondsBetween(const FILETIME& from, const FILETIME& to) {
    auto value = [](const FILETIME& f) {
        ULARGE_INTEGER u;
        u.LowPart = f.dwLowDateTime;
        u.HighPart = f.dwHighDateTime;
        return static_cast<double>(u.QuadPart);
    };
    return (value(to) - value(from)) / 1e7;
}

// The caption is cut to 1023 characters; a failed read gives an empty string.
std::wstring WindowText(HWND w) {
    wchar_t buf[1024];
    const int n = GetWindowTextW(w, buf, 1024);
    return std::wstring(buf, static_cast<size_t>(n > 0 ? n : 0));
}

std::wstring ClassName(HWND w) {
    wchar_t buf[256];
    const int n = GetClassNameW(w, buf, 256);
    return std::wstring(buf, static_cast<size_t>(n > 0 ? n : 0));
}

} // namespace bemo::test
