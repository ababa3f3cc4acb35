// The tray service as a user meets it: the real program in a folder of its
// own with a recording shutdown.exe beside it, its notification-area icon
// and menu, and its clock, which a test may run faster than real time.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/desktop.h"
#include "support/process_helpers.h"

namespace bemo::test {

// A sandbox with the recording stand-in for the system's shutdown tool
// beside the executable.
class TraySandbox : public Sandbox {
public:
    explicit TraySandbox(const std::wstring& name = L"bemo sandbox");
    // The command lines the tool was started with, one a line.
    std::string ShutdownLog() const { return ReadFile(L"shutdown.log"); }
    // When it was started, one moment for each line of the log (UTC).
    std::vector<FILETIME> ShutdownTimes() const;
};

// A settings file: the stored form of `password`, a tick period of one
// second and the entry sections (EntryText).
std::string SettingsText(const std::string& password, const std::string& entries);
// An entry section "ALSET_<n>" with the mode word, window, lead time and
// further lines (`more`, each ending in CR LF), no message, picture or file.
std::string EntryText(int n, const std::string& mode, const std::string& dtm1, const std::string& dtm2, int ibrmts,
                      const std::string& more = "");

// Menu items as the keyboard reaches them from the top (separators are
// skipped): 关于, 显示桌面, 定时设置, 暂停服务, 撤消关机, 关闭所有窗口, 关机,
// 休眠, 待机, 退出.
enum MenuItem { kSettingsItem = 3, kPauseItem = 4, kCancelShutdownItem = 5, kExitItem = 10 };

// The tray service, started as the user starts it: the executable alone.
//
// With a time scale n > 1 its clocks run n times faster than real time from
// the moment its process was created (the program's BEMO_TIME_SCALE): its
// ticks, its pause minutes and its waits pass n times sooner. Times of the
// tray are then told in its own seconds, which this process reckons from
// the same creation time, so both agree to the millisecond.
class Tray {
public:
    explicit Tray(const Sandbox& box, int timeScale = 1);
    bool Ok() const { return form_ != nullptr; }
    HWND Form() const { return form_; }
    DWORD Pid() const { return process_.Id(); }
    Process& Proc() { return process_; }

    // A menu command as the menu sends it.
    void Command(unsigned id) const { PostMessageW(form_, WM_COMMAND, id, 0); }
    // The tray's popup menu, a window of the menu class in its process.
    bool MenuShown() const;
    // Whether the notification area holds the tray's icon (the shell takes
    // a change of nothing for an icon it knows).
    bool IconShown() const;
    // A real click on the icon once the notification area holds it, and the
    // menu open within 5 s.
    bool OpenMenu(int button = 1) const;
    // The menu opened by a real click, then the item chosen with the
    // keyboard.
    void Choose(MenuItem item, int button = 1) const;

    // The tray's clock: seconds since its process was created, at a real
    // moment (UTC) and now; its local time of day in seconds, now and at
    // such a moment.
    int TimeScale() const { return scale_; }
    double SecondsAt(const FILETIME& real) const;
    double Seconds() const;
    double SecondOfDayAt(const FILETIME& real) const;
    double SecondOfDay() const;
    // The real time that `seconds` of the tray's clock take.
    std::chrono::milliseconds Real(double seconds) const;

private:
    int scale_;
    Process process_;
    HWND form_ = nullptr;
    FILETIME created_{};
    double createdSecondOfDay_ = 0; // local
};

// The time of day of the tray's clock `seconds` from now, as the settings
// file writes it (H:mm:ss), for a tray that is about to start: its clock
// starts at the local time of its creation.
std::string TimeFromNow(int seconds);

// Types the password into the password dialog that a tray command opened,
// and Enter, once the dialog has the keyboard focus.
void TypePassword(const Tray& tray, const std::wstring& password);
// Answers that dialog by window messages.
void AnswerPassword(const Tray& tray, const std::wstring& password);

} // namespace bemo::test
