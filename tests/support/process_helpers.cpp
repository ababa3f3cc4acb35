#include "support/process_helpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace bemo::test {

namespace {
std::wstring g_exe;

std::wstring Widen(const std::string& s) {
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = fd.cFileName;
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
    SetFileAttributesW(dir.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(dir.c_str());
}
} // namespace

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

Sandbox::Sandbox(const std::wstring& name) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    static int counter = 0;
    dir_ = std::wstring(tmp) + name + L" " + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter) + L"\\";
    RemoveTree(dir_);
    CreateDirectoryW(dir_.c_str(), nullptr);
    exe_ = dir_ + L"bemo.exe";
    if (!CopyFileW(g_exe.c_str(), exe_.c_str(), FALSE))
        ADD_FAILURE() << "cannot copy the executable under test, error " << GetLastError();
}

Sandbox::~Sandbox() { RemoveTree(dir_); }

void Sandbox::WriteFile(const std::wstring& name, const std::string& bytes) const {
    const std::wstring p = dir_ + name;
    SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE h = CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
}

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

Process::Process(const std::wstring& commandLine) {
    std::wstring line = commandLine;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        handle_ = pi.hProcess;
        id_ = pi.dwProcessId;
    }
}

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

bool Process::WaitExit(std::chrono::milliseconds timeout, DWORD* code) const {
    if (!handle_) return true;
    if (WaitForSingleObject(handle_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return false;
    if (code) GetExitCodeProcess(handle_, code);
    return true;
}

bool Process::Running() const { return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }

void Process::Kill() {
    if (handle_) {
        TerminateProcess(handle_, 9);
        WaitForSingleObject(handle_, 5000);
    }
}

namespace {
struct EnumCtx {
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND>* out;
};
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

std::wstring Quote(const std::wstring& s) { return L"\"" + s + L"\""; }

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

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: %s <path of bemo.exe>\n", argv[0]);
        return 2;
    }
    bemo::test::g_exe = bemo::test::ToWindowsPath(argv[1]);
    return RUN_ALL_TESTS();
}
