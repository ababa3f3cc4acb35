/*
 * Starts the real executable from a sandbox that holds a recording shutdown.exe, then reads what
 * that recorder wrote. It also builds settings texts and drives the tray through real clicks on
 * its icon and keyboard choices in its menu. Every clock method rests on created_ and
 * createdSecondOfDay_, which the constructor takes from the process creation time, multiplied by
 * the time scale. The password helpers wait for the dialog that a tray command opened in the
 * tray's process, then answer it.
 */
#include "support/tray.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <cmath>
#include <sstream>

#include "main/tray_ids.h"
#include "support/settings_dialog.h"
#include "support/settings_files.h"

namespace bemo::test {

using namespace std::chrono_literals;

namespace {

// A FILETIME joined into one count of 100-nanosecond units.
uint64_t Value(const FILETIME& f) {
    ULARGE_INTEGER u;
    u.LowPart = f.dwLowDateTime;
    u.HighPart = f.dwHighDateTime;
    return u.QuadPart;
}

FILETIME NowUtc() {
    FILETIME f{};
    GetSystemTimeAsFileTime(&f);
    return f;
}

} // namespace

TraySandbox::TraySandbox(const std::wstring& name) : Sandbox(name) {
    const std::wstring exe = BemoExe();
    // The recorder sits in testbin beside the test's copy of the executable. If the path has no
    // backslash, npos + 1 wraps to 0 and leaves only the relative name.
    const std::wstring recorder = exe.substr(0, exe.find_last_of(L'\\') + 1) + L"testbin\\shutdown.exe";
    if (!CopyFileW(recorder.c_str(), (Dir() + L"shutdown.exe").c_str(), FALSE))
        ADD_FAILURE() << "cannot copy the recording shutdown.exe, error " << GetLastError();
}

std::vector<FILETIME> TraySandbox::ShutdownTimes() const {
    std::vector<FILETIME> out;
    std::istringstream in(ReadFile(L"shutdown.times"));
    unsigned long long v = 0;
    // Each whitespace-separated number is a raw FILETIME count. Reading stops at the first text
    // that is not a number.
    while (in >> v) {
        ULARGE_INTEGER u;
        u.QuadPart = v;
        out.push_back(FILETIME{u.LowPart, u.HighPart});
    }
    return out;
}

std::string SettingsText(const std::string& password, const std::string& entries) {
    return "[OPT]\r\nedpwd=" + StoredPassword(password) + "\r\ntimerval=1\r\n" + entries;
}

std::string EntryText(int n, const std::string& mode, const std::string& dtm1, const std::string& dtm2, int ibrmts,
                      const std::string& more) {
    return "[ALSET_" + std::to_string(n) + "]\r\nmode=" + mode + "\r\nbstop=0\r\ndtm1=" + dtm1 + "\r\ndtm2=" + dtm2 +
           "\r\nibrmts=" + std::to_string(ibrmts) + "\r\n" + more + "sremind=\r\nsrmpic=0\r\nsrunprg=\r\n";
}

Tray::Tray(const Sandbox& box, int timeScale)
    : scale_(timeScale),
      process_(Quote(box.Exe()),
               timeScale > 1 ? std::vector<std::wstring>{L"BEMO_TIME_SCALE=" + std::to_wstring(timeScale)}
                             : std::vector<std::wstring>{}) {
    EXPECT_TRUE(process_.Started());
    created_ = process_.CreationTime();
    FILETIME local{};
    FileTimeToLocalFileTime(&created_, &local);
    // The local count divided by 10000 gives milliseconds; modulo 86400000 gives the millisecond
    // of the day. For example, 13:00:05.250 gives 46805250 ms, which is 46805.25 s.
    createdSecondOfDay_ = static_cast<double>(Value(local) / 10000 % 86400000) / 1000.0;
    form_ = process_.WaitWindow(bemo::tray::kFormClass, 15s, bemo::tray::kFormCaption, false);
    EXPECT_TRUE(form_) << "the tray form never appeared";
}

bool Tray::MenuShown() const {
    // "#32768" is the system popup menu class. Only a visible one owned by the tray's process
    // counts.
    for (const TopWindow& w : TopWindowsOfClass(L"#32768"))
        if (w.pid == process_.Id() && IsWindowVisible(w.hwnd)) return true;
    return false;
}

bool Tray::IconShown() const {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = form_;
    nid.uID = 1;
    // NIM_MODIFY with no flags changes nothing, yet it succeeds only for an icon the shell holds
    // under form_ and ID 1. The && skips the call when the form never appeared.
    return form_ && Shell_NotifyIconW(NIM_MODIFY, &nid);
}

bool Tray::OpenMenu(int button) const {
    if (!WaitUntil([&] { return IconShown(); }, 10s)) {
        ADD_FAILURE() << "the icon is not in the notification area";
        return false;
    }
    ClickAt(kTrayIconPoint, button);
    return WaitUntil([&] { return MenuShown(); }, 5s);
}

void Tray::Choose(MenuItem item, int button) const {
    ASSERT_TRUE(OpenMenu(button)) << "the tray menu did not open";
    std::wstring keys;
    // The loop types one Down per step of the item's position. For example, kSettingsItem (3)
    // becomes "Down Down Down Return".
    for (int i = 0; i < item; ++i) keys += L"Down ";
    Keys(keys + L"Return");
    // Waiting for the menu to close keeps the next step from running while it is still up.
    ASSERT_TRUE(WaitUntil([&] { return !MenuShown(); }, 5s)) << "the tray menu did not close";
}

// With scale 10, 2.5 real seconds after creation read as 25 tray seconds.
double Tray::SecondsAt(const FILETIME& real) const { return SecondsBetween(created_, real) * scale_; }
double Tray::Seconds() const { return SecondsAt(NowUtc()); }
// The result is not wrapped, so a clock running past midnight goes above 86400.
double Tray::SecondOfDayAt(const FILETIME& real) const { return createdSecondOfDay_ + SecondsAt(real); }
double Tray::SecondOfDay() const { return SecondOfDayAt(NowUtc()); }

std::chrono::milliseconds Tray::Real(double seconds) const {
    // Rounding up keeps the real wait from falling short. For example, 1 tray second at scale 3
    // gives 333.33, so 334 ms.
    return std::chrono::milliseconds(static_cast<int64_t>(std::ceil(seconds * 1000.0 / scale_)));
}

// Reckoned from the current local time, for a tray whose clock starts about now.
std::string TimeFromNow(int seconds) { return TimeOfDayText(SecondsOfDay() + seconds); }

void TypePassword(const Tray& tray, const std::wstring& password) {
    const TopWindow dlg = WaitForeignWindow(L"TPasswordDlg", tray.Pid(), 15s);
    ASSERT_TRUE(dlg) << "no password dialog";
    // Typed keys go to the foreground window, so the dialog must hold it first.
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dlg.hwnd; }, 5s)) << "the dialog has no focus";
    Type(password);
    Keys(L"Return");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg.hwnd); }, 10s)) << "the password dialog stayed";
}

void AnswerPassword(const Tray& tray, const std::wstring& password) {
    const TopWindow dlg = WaitForeignWindow(L"TPasswordDlg", tray.Pid(), 15s);
    ASSERT_TRUE(dlg) << "no password dialog";
    // Answered by messages, so focus does not matter here.
    ASSERT_TRUE(AnswerPasswordDialog(dlg.hwnd, password)) << "the password dialog did not get ready";
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg.hwnd); }, 10s)) << "the password dialog stayed";
}

} // namespace bemo::test
