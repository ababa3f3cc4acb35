/*
 * Test helpers that drive the program's windows from outside and check what they show. Top-level
 * and child windows are found by class, caption, text or control id, and a wait for a window of
 * another process polls these lookups through WaitUntil. Mouse clicks and screenshots go through
 * RunUnixCommand, which runs xdotool or import in a Unix shell, while keystrokes go through
 * SendInput to the foreground window. Screen pixels can be captured and compared, memory can be
 * allocated, read and written in another process, and time-of-day helpers let a test check that a
 * wait ends before midnight.
 */
#include "support/desktop.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <tlhelp32.h>

#include "support/process_helpers.h"

namespace bemo::test {

// Collects every top-level window whose class name matches exactly and case-sensitively, with the
// id of its owning process. The callback always returns TRUE, so enumeration never stops early.
std::vector<TopWindow> TopWindowsOfClass(const std::wstring& cls) {
    struct Ctx {
        const std::wstring* cls;
        std::vector<TopWindow> out;
    } ctx{&cls, {}};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(lp);
            if (ClassName(w) == *c->cls) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                c->out.push_back({w, pid});
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.out;
}

// Polls until a visible window of the class appears that belongs to a process other than notPid
// and, when caption is non-empty, has exactly that text. WaitUntil's result is ignored, so on
// timeout the default-constructed TopWindow comes back and the caller must check it.
TopWindow WaitForeignWindow(const std::wstring& cls, DWORD notPid, std::chrono::milliseconds timeout,
                            const std::wstring& caption) {
    TopWindow found;
    WaitUntil(
        [&] {
            for (const TopWindow& w : TopWindowsOfClass(cls)) {
                if (w.pid != notPid && IsWindowVisible(w.hwnd) &&
                    (caption.empty() || WindowText(w.hwnd) == caption)) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

// The same filter as WaitForeignWindow, without the caption and without waiting: one look at the
// current windows.
bool ForeignWindowShown(const std::wstring& cls, DWORD notPid) {
    for (const TopWindow& w : TopWindowsOfClass(cls))
        if (w.pid != notPid && IsWindowVisible(w.hwnd)) return true;
    return false;
}

// Waits up to five seconds after terminating, so the process is gone before the caller goes on. If
// OpenProcess fails, for example because the process has already ended, nothing happens.
void KillPid(DWORD pid) {
    if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
        TerminateProcess(p, 9);
        WaitForSingleObject(p, 5000);
        CloseHandle(p);
    }
}

namespace {

// Leaves out the current process, so a test runner sharing the name never kills itself. A failed
// snapshot gives an empty list, and dwSize must be set before Process32FirstW.
std::vector<DWORD> ProcessesNamed(const wchar_t* exeName) {
    std::vector<DWORD> out;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return out;
    PROCESSENTRY32W pe{};
    pe.dwSize = sizeof pe;
    for (BOOL more = Process32FirstW(snap, &pe); more; more = Process32NextW(snap, &pe))
        if (lstrcmpiW(pe.szExeFile, exeName) == 0 && pe.th32ProcessID != GetCurrentProcessId())
            out.push_back(pe.th32ProcessID);
    CloseHandle(snap);
    return out;
}

} // namespace

// Kills the owners of the known window classes first, then kills any bemo.exe still running, for
// up to five rounds, stopping as soon as a snapshot finds none.
void ChildSweeper::Sweep() {
    for (const wchar_t* cls : {L"Tfm_rest", L"Tfm_remind", L"TPasswordDlg", L"Tfm_alset"})
        for (const TopWindow& w : TopWindowsOfClass(cls)) KillPid(w.pid);
    // A child that a tray started just before it ended may still be on its
    // way to its window.
    for (int round = 0; round < 5; ++round) {
        const std::vector<DWORD> left = ProcessesNamed(L"bemo.exe");
        if (left.empty()) break;
        for (DWORD pid : left) KillPid(pid);
    }
}

// EnumChildWindows also visits grandchildren, so texts come from every descendant. Texts longer
// than 2047 characters are cut, and a child with no text still adds an empty string, keeping one
// entry per window.
std::vector<std::wstring> ChildTexts(HWND parent) {
    std::vector<std::wstring> out;
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM lp) -> BOOL {
            wchar_t buf[2048];
            const LRESULT n = SendMessageW(w, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(buf));
            reinterpret_cast<std::vector<std::wstring>*>(lp)->emplace_back(buf, static_cast<size_t>(n > 0 ? n : 0));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

bool AnyChildTextContains(HWND parent, const std::wstring& part) {
    for (const std::wstring& t : ChildTexts(parent))
        if (t.find(part) != std::wstring::npos) return true;
    return false;
}

// Class is compared ignoring case, text exactly; returning FALSE stops at the first match. Null
// comes back when nothing matches.
HWND FindChild(HWND parent, const std::wstring& cls, const std::wstring& text) {
    struct Ctx {
        const std::wstring* cls;
        const std::wstring* text;
        HWND found;
    } ctx{&cls, &text, nullptr};
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM lp) -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(lp);
            if (lstrcmpiW(ClassName(w).c_str(), c->cls->c_str()) != 0) return TRUE;
            wchar_t buf[512];
            const LRESULT n = SendMessageW(w, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buf));
            if (std::wstring(buf, static_cast<size_t>(n > 0 ? n : 0)) != *c->text) return TRUE;
            c->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

// Returns the first descendant with that control id, or null.
HWND FindChildById(HWND parent, int id) {
    struct Ctx {
        int id;
        HWND found;
    } ctx{id, nullptr};
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM lp) -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(lp);
            if (GetDlgCtrlID(w) != c->id) return TRUE;
            c->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

// A Unix program started from a Windows process gives no handle to wait
// for, so the command runs in a shell that writes its exit status to a file
// when it is done.
bool RunUnixCommand(const std::wstring& command) {
    // The process id plus a per-call counter keeps marker names apart across calls and across test
    // processes running at once.
    static int counter = 0;
    const std::wstring marker =
        L"/tmp/bemo-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    // The marker is all ASCII, so the character-by-character narrowing keeps it intact.
    const std::wstring markerWin = ToWindowsPath(std::string(marker.begin(), marker.end()));
    // Removes any old marker so it cannot be read as this command's result.
    DeleteFileW(markerWin.c_str());
    // The status goes to a .tmp file and is then renamed, so the poller never opens a half-written
    // marker.
    std::wstring line = L"Z:\\bin\\sh -c \"" + command + L"; echo $? >" + marker + L".tmp; mv " + marker + L".tmp " +
                        marker + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        ADD_FAILURE() << "cannot start /bin/sh, error " << GetLastError();
        return false;
    }
    // Both handles are closed at once; the end of the command is learned only from the marker
    // file.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::string status;
    const bool ended = WaitUntil(
        [&] {
            HANDLE h = CreateFileW(markerWin.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
            if (h == INVALID_HANDLE_VALUE) return false;
            char buf[16] = "";
            DWORD n = 0;
            ReadFile(h, buf, sizeof buf - 1, &n, nullptr);
            CloseHandle(h);
            // At most 15 bytes are kept, for example "0\n" after a successful command.
            status.assign(buf, n);
            return true;
        },
        std::chrono::seconds(20));
    DeleteFileW(markerWin.c_str());
    EXPECT_TRUE(ended) << "did not end: " << std::string(command.begin(), command.end());
    // Only the first character is checked; exit statuses have no leading zero, so "0\n" passes and
    // "10\n" fails.
    EXPECT_EQ(status.substr(0, 1), "0") << "failed: " << std::string(command.begin(), command.end());
    return ended && status.substr(0, 1) == "0";
}

bool Xdotool(const std::wstring& args) { return RunUnixCommand(L"/usr/bin/xdotool " + args); }

void SaveScreenshot(const std::wstring& unixPath) {
    RunUnixCommand(L"/usr/bin/import -window root " + unixPath);
}

// Moves the pointer to the screen point and clicks the button in xdotool's numbering.
void ClickAt(POINT p, int button) {
    Xdotool(L"mousemove " + std::to_wstring(p.x) + L" " + std::to_wstring(p.y) + L" click " +
            std::to_wstring(button));
}

// Clicks the centre of the window's screen rectangle: a rect from (100, 200) to (300, 260) gives
// (200, 230).
void ClickWindow(HWND w, int button) {
    RECT r{};
    GetWindowRect(w, &r);
    ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, button);
}

// r is in client coordinates; only its centre is converted to screen coordinates.
void ClickClientRect(HWND w, const RECT& r, int button) {
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(w, &p);
    ClickAt(p, button);
}

namespace {

// Home, End, the arrows and Delete carry the extended flag, which marks them as the dedicated keys
// rather than the numeric keypad ones.
void SendKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_HOME || vk == VK_END || (vk >= VK_LEFT && vk <= VK_DOWN) || vk == VK_DELETE)
        in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &in, sizeof in);
}

// Shift goes down before the key and up after it.
void Stroke(WORD vk, bool shift) {
    if (shift) SendKey(VK_SHIFT, false);
    SendKey(vk, false);
    SendKey(vk, true);
    if (shift) SendKey(VK_SHIFT, true);
}

WORD KeyByName(const std::wstring& name) {
    static const struct {
        const wchar_t* name;
        WORD vk;
    } kKeys[] = {{L"Down", VK_DOWN},     {L"Up", VK_UP},       {L"Left", VK_LEFT},         {L"Right", VK_RIGHT},
                 {L"Home", VK_HOME},     {L"End", VK_END},     {L"Return", VK_RETURN},     {L"Escape", VK_ESCAPE},
                 {L"Tab", VK_TAB},       {L"space", VK_SPACE}, {L"BackSpace", VK_BACK},    {L"Delete", VK_DELETE}};
    for (const auto& k : kKeys)
        if (name == k.name) return k.vk;
    // An unknown name records a failure and returns 0, which Keys skips.
    ADD_FAILURE() << "unknown key name " << std::string(name.begin(), name.end());
    return 0;
}

} // namespace

// Keys go in as the keyboard's own input does, to the foreground window.
// (Through the X server they are lost once a Wine window that had the X
// focus has gone: without a window manager the focus is left on a window
// that passes no keys on.) Each stroke is queued, in order, for the thread
// that has the focus when it is sent; the callers wait for what the keys
// do, and send keys meant for another window only once it has the focus.
void Keys(const std::wstring& keys) {
    // Names are split on single spaces; "Down  Return" gives Down, an empty name that is skipped,
    // then Return.
    size_t i = 0;
    while (i < keys.size()) {
        const size_t j = keys.find(L' ', i);
        const std::wstring name = keys.substr(i, j == std::wstring::npos ? std::wstring::npos : j - i);
        if (!name.empty())
            if (const WORD vk = KeyByName(name)) Stroke(vk, false);
        if (j == std::wstring::npos) break;
        i = j + 1;
    }
}

void Type(const std::wstring& text) {
    for (wchar_t ch : text) {
        // The low byte is the virtual key and bit 0x100 means Shift; other modifier bits are
        // ignored. 'A' becomes Shift plus the A key, and -1 means no key produces the character.
        const SHORT k = VkKeyScanW(ch);
        if (k == -1) {
            ADD_FAILURE() << "no key for character " << static_cast<int>(ch);
            continue;
        }
        Stroke(static_cast<WORD>(k & 0xFF), (k & 0x100) != 0);
    }
}

std::vector<DWORD> ScreenPixels(const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<DWORD> px(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height makes the section top-down, so pixel i is row i / w, column i % w.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const auto* src = static_cast<const DWORD*>(bits);
    // The top byte is masked off, so only the RGB values are compared.
    for (size_t i = 0; i < px.size(); ++i) px[i] = src[i] & 0x00FFFFFF;
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return px;
}

size_t DifferentPixels(const std::vector<DWORD>& a, const std::vector<DWORD>& b) {
    // Each pixel one vector has beyond the other counts as different: sizes 10 and 8 with one
    // mismatch give 3.
    size_t n = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) ++n;
    return n;
}

Remote::Remote(DWORD pid, size_t size) {
    proc_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    // Memory is allocated only when the process could be opened.
    if (proc_) mem_ = VirtualAllocEx(proc_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

Remote::~Remote() {
    // Memory is released before the handle is closed, since VirtualFreeEx needs the handle.
    if (mem_) VirtualFreeEx(proc_, mem_, 0, MEM_RELEASE);
    if (proc_) CloseHandle(proc_);
}

void Remote::Write(size_t offset, const void* data, size_t n) const {
    WriteProcessMemory(proc_, At(offset), data, n, nullptr);
}

void Remote::Read(size_t offset, void* data, size_t n) const {
    ReadProcessMemory(proc_, At(offset), data, n, nullptr);
}

// Seconds since local midnight.
int SecondsOfDay() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
}

std::string TimeOfDayText(int s) {
    // Clamped into one day; 3725 gives "1:02:05".
    if (s < 0) s = 0;
    if (s > 86399) s = 86399;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// Adds a minute's margin: at 86280 seconds a 30-second wait gives 86370 and fits, while a
// 90-second one gives 86430 and does not.
bool FitsToday(int seconds) { return SecondsOfDay() + seconds + 60 < 86400; }

} // namespace bemo::test
