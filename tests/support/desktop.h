// Helpers for tests that use the Wine desktop as a user does: real mouse
// clicks and keys through the X server (xdotool), the windows of other
// processes, memory in another process for the control messages that carry
// pointers, and pixels of the screen.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

namespace bemo::test {

// ---------------------------------------------------------------------------
// Windows of other processes.

struct TopWindow {
    HWND hwnd = nullptr;
    DWORD pid = 0;
    explicit operator bool() const { return hwnd != nullptr; }
};

// Every top-level window of the class, visible or not.
std::vector<TopWindow> TopWindowsOfClass(const std::wstring& cls);
// Waits for a visible top-level window of the class in a process other than
// `notPid` (0: any process), with the caption when one is given.
TopWindow WaitForeignWindow(const std::wstring& cls, DWORD notPid, std::chrono::milliseconds timeout,
                            const std::wstring& caption = L"");
// Whether a visible window of the class exists in a process other than
// `notPid`.
bool ForeignWindowShown(const std::wstring& cls, DWORD notPid);
void KillPid(DWORD pid);
// Ends, when it is made and when it goes out of scope, every process of
// the program in the session (the windows of its child classes, and every
// process of an executable named bemo.exe, whether it shows a window yet or
// not): no test leaves a process behind that holds a guard, the slot or the
// icon for the next.
struct ChildSweeper {
    ChildSweeper() { Sweep(); }
    ~ChildSweeper() { Sweep(); }
    static void Sweep();
};
// The texts of the window's descendants (WM_GETTEXT, so it works across
// processes), in enumeration order.
std::vector<std::wstring> ChildTexts(HWND parent);
bool AnyChildTextContains(HWND parent, const std::wstring& part);
// The first descendant of the class whose text is `text` (class compared
// without regard to case).
HWND FindChild(HWND parent, const std::wstring& cls, const std::wstring& text);
// The first descendant with the control identifier.
HWND FindChildById(HWND parent, int id);

// ---------------------------------------------------------------------------
// Real input: mouse clicks through the X server (the Wine virtual desktop
// is the X screen from (0, 0), so screen coordinates are the same on both
// sides), keys through the system's keyboard input.

// Runs a shell command line of the X side (/bin/sh -c) and waits for it.
bool RunUnixCommand(const std::wstring& command);
// Runs /usr/bin/xdotool with the arguments and waits for it; false when it
// could not be started or failed.
bool Xdotool(const std::wstring& args);
void ClickAt(POINT screen, int button = 1);
// A click in the middle of the window's rectangle on the screen.
void ClickWindow(HWND w, int button = 1);
// A click in the middle of a rectangle in the client coordinates of `w`.
void ClickClientRect(HWND w, const RECT& r, int button = 1);
// Key strokes as the keyboard gives them, by name (the names xdotool
// uses), e.g. L"Down Down Return".
void Keys(const std::wstring& keys);
// Types ASCII text on the keyboard.
void Type(const std::wstring& text);
// A picture of the whole screen (PNG), for looking into a failure.
void SaveScreenshot(const std::wstring& unixPath);

// ---------------------------------------------------------------------------
// The notification area of the Wine desktop (1280 x 800, taskbar at the
// bottom): the first icon sits at about (1270, 790), in this rectangle.
inline constexpr POINT kTrayIconPoint{1270, 790};
inline constexpr RECT kTrayIconArea{kTrayIconPoint.x - 14, kTrayIconPoint.y - 9, kTrayIconPoint.x + 10,
                                    kTrayIconPoint.y + 9};

// The screen's pixels in the rectangle, row by row (0x00RRGGBB).
std::vector<DWORD> ScreenPixels(const RECT& r);
// How many pixels differ between two captures of the same rectangle.
size_t DifferentPixels(const std::vector<DWORD>& a, const std::vector<DWORD>& b);

// ---------------------------------------------------------------------------
// Memory in another process for the messages that carry pointers.
class Remote {
public:
    explicit Remote(DWORD pid, size_t size = 8192);
    ~Remote();
    Remote(const Remote&) = delete;
    Remote& operator=(const Remote&) = delete;
    bool Ok() const { return mem_ != nullptr; }
    char* At(size_t offset) const { return static_cast<char*>(mem_) + offset; }
    void Write(size_t offset, const void* data, size_t n) const;
    void Read(size_t offset, void* data, size_t n) const;

private:
    HANDLE proc_ = nullptr;
    void* mem_ = nullptr;
};

// ---------------------------------------------------------------------------
// Time of day, as the settings file writes it (H:mm:ss).

// Seconds since midnight, local time.
int SecondsOfDay();
std::string TimeOfDayText(int secondsOfDay);
// Whether `seconds` from now still falls on today with room to spare.
bool FitsToday(int seconds);

} // namespace bemo::test
