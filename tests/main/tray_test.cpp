// The tray service as a user meets it: the real program in a folder of its
// own, with a settings file, driven through its notification-area icon and
// menu commands. A recording shutdown.exe beside it stands in for the
// system's shutdown tool.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include <windows.h>
#include <shellapi.h>

#include "main/system_actions_win.h"
#include "main/tray_ids.h"
#include "data/record.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "support/desktop.h"
#include "support/process_helpers.h"
#include "support/settings_files.h"
#include "support/tray.h"
#include "windows/rest.h"

using namespace std::chrono_literals;
using namespace bemo::test;

namespace {

// The tray's clock runs this many times faster in the tests that wait for
// its ticks.
constexpr int kTimeScale = 10;

// Schedules that fall due soon after the start cannot cross midnight.
bool NearMidnight() { return !FitsToday(600); }

// Seconds of the tray's clock from a start to a finish that it saw.
double TraySecondsBetween(const Tray& tray, const FILETIME& from, const FILETIME& to) {
    return tray.SecondsAt(to) - tray.SecondsAt(from);
}

// The number the rest window's countdown shows, or -1.
int Countdown(HWND rest) {
    HWND label = GetDlgItem(GetDlgItem(rest, bemo::rest_ids::kImage1), bemo::rest_ids::kLabtm);
    const std::wstring text = WindowText(label);
    if (text.empty() || text.find_first_not_of(L"0123456789") != std::wstring::npos) return -1;
    return std::stoi(text);
}

// Ends a break with the password, as the user does: a double-click on the
// hot spot of the logo, the password, 确认.
void EndBreakWithPassword(HWND rest, const std::wstring& password) {
    using namespace bemo::rest_ids;
    HWND hotSpot = GetDlgItem(GetDlgItem(rest, kImage1), kLabquit);
    HWND panel = GetDlgItem(rest, kPanpwd);
    PostMessageW(hotSpot, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(hotSpot, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(panel) != FALSE; }, 5s)) << "no password panel";
    SendMessageW(GetDlgItem(panel, kPassword), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password.c_str()));
    PostMessageW(GetDlgItem(panel, kOKBtn), BM_CLICK, 0, 0);
}

} // namespace

TEST(TrayService, HiddenFormWithoutTaskbarButton) {
    ChildSweeper sweeper;
    Sandbox box;
    Tray tray(box);
    ASSERT_TRUE(tray.Form());
    EXPECT_FALSE(IsWindowVisible(tray.Form()));
    RECT r{};
    GetWindowRect(tray.Form(), &r);
    EXPECT_EQ(r.right - r.left, 0);
    EXPECT_EQ(r.bottom - r.top, 0);
    // The application window carries the tool-window style and no other
    // extended style than the edge the system adds to a captioned window.
    HWND app = GetWindow(tray.Form(), GW_OWNER);
    ASSERT_TRUE(app);
    EXPECT_TRUE(WaitUntil(
        [&] { return (GetWindowLongPtrW(app, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE) == WS_EX_TOOLWINDOW; }, 5s))
        << std::hex << GetWindowLongPtrW(app, GWL_EXSTYLE);
    EXPECT_EQ(WindowText(app), L"青禾定时");
    // No settings file yet: the load wrote the factory password.
    EXPECT_TRUE(WaitUntil([&] { return box.ReadFile(L"bemo.ini").find("edpwd=") != std::string::npos; }, 5s));
}

// Left and right click on the icon both open the menu; after the shell
// lost its icons ("TaskbarCreated") the icon is back.
TEST(TrayService, IconClicksOpenTheMenuAndTheIconReturnsAfterTheShellRestarts) {
    ChildSweeper sweeper;
    Sandbox box;
    Tray tray(box);
    ASSERT_TRUE(tray.Form());
    for (int button : {3, 1}) {
        SCOPED_TRACE(button == 3 ? "right click" : "left click");
        EXPECT_TRUE(tray.OpenMenu(button)) << "no menu";
        Keys(L"Escape");
        EXPECT_TRUE(WaitUntil([&] { return !tray.MenuShown(); }, 5s));
    }

    // The shell forgets the icon; a click there opens nothing.
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = tray.Form();
    nid.uID = 1;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &nid));
    EXPECT_FALSE(tray.IconShown());
    ClickAt(kTrayIconPoint, 3);
    EXPECT_FALSE(WaitUntil([&] { return tray.MenuShown(); }, 1500ms));
    // The shell announces its restart: the icon is added again.
    PostMessageW(tray.Form(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(tray.OpenMenu(3)) << "the icon did not come back";
    Keys(L"Escape");
}

// The window through which programs reach the notification area, standing
// but not taking icons yet, as while the shell is still starting at logon:
// a window of the shell's class, first among the windows of that class,
// that refuses every request. It counts the requests it refused, and the
// adds among them.
class StartingShell {
public:
    StartingShell() {
        thread_ = CreateThread(nullptr, 0, &StartingShell::Run, this, 0, nullptr);
        WaitUntil([&] { return ready_.load() != 0; }, 5s);
    }
    ~StartingShell() {
        if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
        if (thread_) {
            WaitForSingleObject(thread_, 5000);
            CloseHandle(thread_);
        }
    }
    bool Ok() const { return ready_.load() > 0; }
    int Requests() const { return requests_.load(); }
    int Adds() const { return adds_.load(); }

private:
    static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        auto* self = reinterpret_cast<StartingShell*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (msg == WM_COPYDATA && self) {
            ++self->requests_;
            if (reinterpret_cast<const COPYDATASTRUCT*>(lp)->dwData == NIM_ADD) ++self->adds_;
            return FALSE;
        }
        if (msg == WM_CLOSE) {
            DestroyWindow(w);
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcW(w, msg, wp, lp);
    }
    static DWORD WINAPI Run(void* p) {
        auto* self = static_cast<StartingShell*>(p);
        WNDCLASSW wc{};
        wc.lpfnWndProc = &StartingShell::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"Shell_TrayWnd";
        RegisterClassW(&wc); // once per process; a second time it exists
        self->window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"", WS_POPUP, 0, 0, 0,
                                        0, nullptr, nullptr, wc.hInstance, nullptr);
        if (self->window_) SetWindowLongPtrW(self->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        const bool first = FindWindowW(L"Shell_TrayWnd", nullptr) == self->window_;
        self->ready_ = self->window_ && first ? 1 : -1;
        MSG msg;
        while (self->window_ && GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        return 0;
    }
    HANDLE thread_ = nullptr;
    HWND window_ = nullptr;
    std::atomic<int> ready_{0};
    std::atomic<int> requests_{0};
    std::atomic<int> adds_{0};
};

// The shell does not take the icon when the tray starts: the tray tries
// again every few seconds, the icon comes once the shell takes it, and no
// try follows once it is there.
TEST(TrayService, AnIconTheShellRefusedComesOnceTheShellTakesIt) {
    ChildSweeper sweeper;
    Sandbox box;
    auto shell = std::make_unique<StartingShell>();
    ASSERT_TRUE(shell->Ok()) << "no stand-in for the starting shell";
    Tray tray(box);
    ASSERT_TRUE(tray.Form());
    // The first add and the first try again, about 3 s later.
    EXPECT_TRUE(WaitUntil([&] { return shell->Adds() >= 2; }, 8s)) << "adds refused: " << shell->Adds();
    shell.reset();
    EXPECT_TRUE(tray.OpenMenu(3)) << "the icon did not come";
    Keys(L"Escape");
    EXPECT_TRUE(WaitUntil([&] { return !tray.MenuShown(); }, 5s));

    // With the icon there, the tray asks the shell for nothing more.
    StartingShell watch;
    ASSERT_TRUE(watch.Ok());
    Sleep(3500);
    EXPECT_EQ(watch.Requests(), 0) << "the tray still tries to add its icon";
}

TEST(TrayService, TimedShutdownOfAPowerEntryReachesTheShutdownTool) {
    if (NearMidnight()) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    TraySandbox box;
    const int due = SecondsOfDay() + 4;
    box.WriteFile(L"bemo.ini",
                  SettingsText("abc", EntryText(1, "AM_POWEROFF", TimeOfDayText(due), TimeOfDayText(due + 120), 0)));
    Tray tray(box, kTimeScale);
    ASSERT_TRUE(WaitUntil([&] { return !box.ShutdownLog().empty(); }, tray.Real(30))) << "the shutdown tool never ran";
    const std::vector<FILETIME> ran = box.ShutdownTimes();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_GE(tray.SecondOfDayAt(ran[0]), due) << "before the entry's time";
    // Exactly once, though its window stays open for two minutes and the
    // tray ticks on after its pause of 15 s; and exactly this line, two
    // spaces after the tool's name.
    EXPECT_FALSE(WaitUntil([&] { return box.ShutdownTimes().size() > 1; }, tray.Real(25))) << box.ShutdownLog();
    EXPECT_EQ(box.ShutdownLog(), "shutdown  -s -f -t 50 -c \"请尽快保存文档,关闭应用. \"\n");
    EXPECT_TRUE(tray.Proc().Running());
}

// Without BEMO_TIME_SCALE the tray keeps real time: the entry acts at its
// time of day on the clock of the system, not sooner and not much later.
TEST(TrayService, WithoutATimeScaleTheTrayKeepsRealTime) {
    if (NearMidnight()) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    TraySandbox box;
    const int due = SecondsOfDay() + 3;
    box.WriteFile(L"bemo.ini",
                  SettingsText("abc", EntryText(1, "AM_POWEROFF", TimeOfDayText(due), TimeOfDayText(due + 120), 0)));
    Tray tray(box);
    ASSERT_TRUE(WaitUntil([&] { return !box.ShutdownLog().empty(); }, 15s)) << "the shutdown tool never ran";
    const std::vector<FILETIME> ran = box.ShutdownTimes();
    ASSERT_EQ(ran.size(), 1u);
    FILETIME local{};
    FileTimeToLocalFileTime(&ran[0], &local);
    ULARGE_INTEGER u;
    u.LowPart = local.dwLowDateTime;
    u.HighPart = local.dwHighDateTime;
    const double at = static_cast<double>(u.QuadPart / 10000 % 86400000) / 1000.0;
    EXPECT_GE(at, due) << "before the entry's time";
    EXPECT_LE(at, due + 3.0) << "long after the entry's time";
}

// The time scale is read from BEMO_TIME_SCALE, an integer from 1 to 1000;
// anything else leaves the tray in real time.
TEST(TrayService, TheTimeScaleIsAWholeNumberInItsRange) {
    const struct {
        const wchar_t* value; // null: unset
        int pace;
    } cases[] = {{nullptr, 1}, {L"", 1},     {L"10", 10},  {L"1000", 1000}, {L"1", 1},   {L"0", 1},
                 {L"-5", 1},   {L"1001", 1}, {L"10x", 1},  {L" 10", 1},     {L"2.5", 1}, {L"99999999999999999999", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? bemo::win::Narrow(c.value) : "unset");
        SetEnvironmentVariableW(L"BEMO_TIME_SCALE", c.value);
        EXPECT_EQ(bemo::win::PaceFromEnvironment(), c.pace);
    }
    SetEnvironmentVariableW(L"BEMO_TIME_SCALE", nullptr);
}

TEST(TrayService, RestEntryStartsTheRestWindowAndStartsItAgainWhenKilled) {
    if (NearMidnight()) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    TraySandbox box;
    box.WriteFile(L"bemo.ini", SettingsText("abc", EntryText(1, "AM_Remind", TimeFromNow(4), TimeFromNow(600), 0,
                                                             "irmts=1\r\niwrmts=0\r\n")));
    Tray tray(box, kTimeScale);
    const TopWindow first = WaitForeignWindow(L"Tfm_rest", tray.Pid(), tray.Real(30));
    ASSERT_TRUE(first) << "no rest window";
    Process killed = Process::Attach(first.pid);
    KillPid(first.pid);
    ASSERT_TRUE(killed.ExitTime());
    const TopWindow second = WaitForeignWindow(L"Tfm_rest", first.pid, tray.Real(30));
    ASSERT_TRUE(second) << "the rest window was not started again";
    EXPECT_NE(second.pid, tray.Pid());
    // The tray waits 8 s of its clock before the next start.
    const Process again = Process::Attach(second.pid);
    EXPECT_GE(TraySecondsBetween(tray, *killed.ExitTime(), again.CreationTime()), 7.99);
    tray.Proc().Kill();
    KillPid(second.pid);
    EXPECT_EQ(box.ShutdownLog(), "");
}

TEST(TrayService, AboutShowsTheAboutReminder) {
    ChildSweeper sweeper;
    Sandbox box;
    Tray tray(box);
    tray.Command(bemo::tray::kAbout);
    const TopWindow about = WaitForeignWindow(L"Tfm_remind", tray.Pid(), 15s, L"关于...");
    ASSERT_TRUE(about) << "no about reminder";
    // The window may show a moment before its text is filled in.
    EXPECT_TRUE(WaitUntil([&] { return AnyChildTextContains(about.hwnd, L"青禾定时 1.0.0"); }, 5s));
    PostMessageW(about.hwnd, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about.hwnd); }, 10s));
    EXPECT_TRUE(tray.Proc().Running());
}

// The shell's desktop toggle; where the shell cannot do it (Wine has no
// ToggleDesktop), the reason is shown in an error box of the program.
TEST(TrayService, ShowDesktopReportsAFailureInAnErrorBox) {
    ChildSweeper sweeper;
    Sandbox box;
    Tray tray(box);
    tray.Command(bemo::tray::kShowDesktop);
    HWND error = tray.Proc().WaitWindow(L"#32770", 5s);
    if (error) {
        EXPECT_EQ(WindowText(error), L"青禾定时");
        PostMessageW(error, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(error); }, 5s));
    }
    EXPECT_TRUE(tray.Proc().Running());
}

// Cancel shutdown and exit go through the password dialog. A dialog that
// ends without answering must not pass for the accepted password of the
// exchange before it.
TEST(TrayService, PasswordCommands) {
    ChildSweeper sweeper;
    TraySandbox box;
    box.WriteFile(L"bemo.ini", SettingsText("abc", ""));
    Tray tray(box);
    ASSERT_TRUE(tray.Form());

    // Cancel shutdown with the right password runs the cancel command.
    tray.Command(bemo::tray::kCancelShutdown);
    AnswerPassword(tray, L"abc");
    EXPECT_TRUE(WaitUntil([&] { return box.ShutdownLog() == "shutdown -a\n"; }, 10s)) << box.ShutdownLog();

    // Exit, the dialog killed before it answered: the tray stays, and takes
    // the next command.
    tray.Command(bemo::tray::kExit);
    const TopWindow dlg = WaitForeignWindow(L"TPasswordDlg", tray.Pid(), 15s);
    ASSERT_TRUE(dlg);
    KillPid(dlg.pid);

    // Exit with a wrong password: the reminder 密码错误-3, the tray stays.
    tray.Command(bemo::tray::kExit);
    AnswerPassword(tray, L"abd");
    EXPECT_TRUE(tray.Proc().Running()) << "the killed dialog ended the tray";
    const TopWindow wrong = WaitForeignWindow(L"Tfm_remind", tray.Pid(), 15s);
    ASSERT_TRUE(wrong) << "no wrong-password reminder";
    EXPECT_TRUE(WaitUntil([&] { return AnyChildTextContains(wrong.hwnd, L"密码错误-3"); }, 5s));
    PostMessageW(wrong.hwnd, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(wrong.hwnd); }, 10s));
    EXPECT_TRUE(tray.Proc().Running());

    // Exit with the right password ends the tray.
    tray.Command(bemo::tray::kExit);
    AnswerPassword(tray, L"abc");
    DWORD code = 99;
    EXPECT_TRUE(tray.Proc().WaitExit(10s, &code)) << "the tray is still running";
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(box.ShutdownLog(), "shutdown -a\n");
}

// The value an earlier break left in the slot (12: shut down) is never
// taken for the answer of a rest window that the guard refused because a
// rest window is open already, neither at the first start nor at the
// starts after it.
TEST(TrayService, AStaleSlotAndARefusedRestWindowNeverShutDown) {
    if (NearMidnight()) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    TraySandbox box;
    // Due half a minute of the tray's clock after its start.
    const int due = SecondsOfDay() + 30;
    box.WriteFile(L"bemo.ini", SettingsText("abc", EntryText(1, "AM_Remind", TimeOfDayText(due),
                                                             TimeOfDayText(due + 600), 0, "irmts=1\r\niwrmts=0\r\n")));
    // A rest window that holds the guard of its mode.
    Process holder(Quote(box.Exe()) + L" rest 5 \"x\" \"0\" \"0\"");
    ASSERT_TRUE(holder.WaitWindow(L"Tfm_rest", 15s)) << "no rest window";
    Slot().Write(77);
    Tray tray(box, kTimeScale);
    ASSERT_TRUE(tray.Form());
    // The tray's start clears the slot; then the break's value comes.
    ASSERT_TRUE(WaitUntil([&] { return Slot().Read() == 0; }, 15s)) << Slot().Read();
    Slot().Write(12);
    ASSERT_LT(tray.SecondOfDay(), due) << "the entry came due before the slot was set";
    // The tray clears the slot before it starts its rest window.
    EXPECT_TRUE(WaitUntil([&] { return Slot().Read() == 0; }, tray.Real(60))) << Slot().Read();
    // And again before the start eight seconds later (a value that ends no
    // break in between shows that it did).
    Slot().Write(5);
    EXPECT_TRUE(WaitUntil([&] { return Slot().Read() == 0; }, tray.Real(30))) << "no second start";
    EXPECT_EQ(box.ShutdownLog(), "");
    EXPECT_TRUE(tray.Proc().Running());
    tray.Proc().Kill();
    holder.Kill();
}

// While the tray waits for its rest window it answers what other programs
// send it (a broadcast never hangs on it), but starts nothing: neither a
// menu command nor a close ends or changes it.
TEST(TrayService, AnswersSentMessagesWhileItWaitsForARestWindow) {
    if (NearMidnight()) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    TraySandbox box;
    box.WriteFile(L"bemo.ini", SettingsText("abc", EntryText(1, "AM_Remind", TimeFromNow(3), TimeFromNow(600), 0,
                                                             "irmts=5\r\niwrmts=0\r\n")));
    Tray tray(box, kTimeScale);
    ASSERT_TRUE(tray.Form());
    const TopWindow rest = WaitForeignWindow(L"Tfm_rest", tray.Pid(), tray.Real(30));
    ASSERT_TRUE(rest) << "no rest window";
    DWORD_PTR result = 0;
    const DWORD before = GetTickCount();
    EXPECT_TRUE(SendMessageTimeoutW(tray.Form(), WM_NULL, 0, 0, SMTO_BLOCK, 1000, &result)) << "no answer";
    EXPECT_LT(GetTickCount() - before, 1000u);
    EXPECT_TRUE(SendMessageTimeoutW(tray.Form(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                                    SMTO_BLOCK, 1000, &result));
    EXPECT_TRUE(SendMessageTimeoutW(tray.Form(), WM_COMMAND, bemo::tray::kExit, 0, SMTO_BLOCK, 1000, &result));
    EXPECT_TRUE(SendMessageTimeoutW(tray.Form(), WM_CLOSE, 0, 0, SMTO_BLOCK, 1000, &result));
    EXPECT_FALSE(WaitForeignWindow(L"TPasswordDlg", tray.Pid(), 1500ms)) << "a command ran during the wait";
    EXPECT_TRUE(tray.Proc().Running());
    EXPECT_TRUE(IsWindow(tray.Form()));
    tray.Proc().Kill();
    KillPid(rest.pid);
}

// A dialog left open holds nothing off: the exit password dialog is open,
// moved aside, when a break falls due; the break comes at its time and the
// dialog is ended as cancelled (the tray goes on, and its exit asks again).
TEST(TrayService, ADialogLeftOpenDoesNotHoldOffABreak) {
    if (NearMidnight()) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    TraySandbox box;
    const int due = SecondsOfDay() + 40;
    box.WriteFile(L"bemo.ini", SettingsText("abc", EntryText(1, "AM_Remind", TimeOfDayText(due),
                                                             TimeOfDayText(due + 600), 0, "irmts=1\r\niwrmts=60\r\n")));
    Tray tray(box, kTimeScale);
    ASSERT_TRUE(tray.Form());
    tray.Command(bemo::tray::kExit);
    const TopWindow dlg = WaitForeignWindow(L"TPasswordDlg", tray.Pid(), 15s);
    ASSERT_TRUE(dlg);
    ASSERT_LT(tray.SecondOfDay(), due) << "the dialog came after the break was due";
    Process dialog = Process::Attach(dlg.pid);
    SetWindowPos(dlg.hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    const TopWindow rest = WaitForeignWindow(L"Tfm_rest", tray.Pid(), 20s);
    ASSERT_TRUE(rest) << "the open dialog held the break off";
    const Process restProcess = Process::Attach(rest.pid);
    // At its time: within a second of real time (ten of the tray's).
    EXPECT_GE(tray.SecondOfDayAt(restProcess.CreationTime()), due - 0.01);
    EXPECT_LE(tray.SecondOfDayAt(restProcess.CreationTime()), due + 10.0);
    EXPECT_TRUE(dialog.WaitExit(5s)) << "the dialog is still open under the break";
    EXPECT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 10s)) << "the break's window did not take the slot";

    EndBreakWithPassword(rest.hwnd, L"abc");
    ASSERT_TRUE(Process::Attach(rest.pid).WaitExit(10s)) << "the break did not end";
    EXPECT_TRUE(tray.Proc().Running()) << "the ended dialog passed for an accepted password";
    tray.Command(bemo::tray::kExit);
    AnswerPassword(tray, L"abc");
    EXPECT_TRUE(tray.Proc().WaitExit(10s)) << "the tray did not take its exit command after the break";
    EXPECT_EQ(box.ShutdownLog(), "");
}

// 关机 chosen in a break that does not shut the machine down (here the
// shutdown tool only records its command line): the break's end stays, and
// a minute later the rest window is back for the time that is left.
TEST(TrayService, ABreakComesBackWhenItsShutdownDoesNotHappen) {
    if (NearMidnight()) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    TraySandbox box;
    // The window opens after the tray has loaded, even on a slow start: a
    // rotating entry loaded inside its window waits its whole interval.
    box.WriteFile(L"bemo.ini", SettingsText("abc", EntryText(1, "AM_Remind", TimeFromNow(30), TimeFromNow(600), 0,
                                                             "irmts=1\r\niwrmts=60\r\n")));
    Tray tray(box, kTimeScale);
    const TopWindow first = WaitForeignWindow(L"Tfm_rest", tray.Pid(), tray.Real(30) + 20s);
    ASSERT_TRUE(first) << "no rest window";
    const Process firstProcess = Process::Attach(first.pid);
    const FILETIME firstCreated = firstProcess.CreationTime();
    ASSERT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 10s));
    Sleep(2000);
    PostMessageW(first.hwnd, WM_COMMAND, MAKEWPARAM(bemo::rest_ids::kN2, 0), 0);
    ASSERT_TRUE(firstProcess.WaitExit(10s));
    EXPECT_TRUE(WaitUntil([&] { return box.ShutdownLog() == "shutdown  -s -f\n"; }, 10s)) << box.ShutdownLog();

    // Back after a minute of the tray's clock, not at once.
    EXPECT_FALSE(WaitForeignWindow(L"Tfm_rest", tray.Pid(), tray.Real(50)));
    const TopWindow back = WaitForeignWindow(L"Tfm_rest", tray.Pid(), tray.Real(30));
    ASSERT_TRUE(back) << "the break did not come back";
    // The countdown counts to the break's first end, a minute after the
    // first window was created: at its first tick (ticks fall on the ten
    // seconds before the end) the label shows the seconds left.
    FILETIME now{};
    const int designed = Countdown(back.hwnd);
    int shown = -1;
    ASSERT_TRUE(WaitUntil([&] { return (shown = Countdown(back.hwnd)) != designed && shown >= 0; }, 12s))
        << "the countdown did not move";
    GetSystemTimeAsFileTime(&now);
    const double left = 60.0 - SecondsBetween(firstCreated, now);
    EXPECT_NEAR(shown, left, 1.5);
    EXPECT_EQ(shown % 10, 0);
    EXPECT_TRUE(tray.Proc().Running());
    tray.Proc().Kill();
    KillPid(back.pid);
}

// The record of a short day: the tray starts, reminds, rests twice (a break
// that runs out, one ended with the password), is told a wrong password
// and exits; each line in bemo.log beside the settings file.
TEST(TrayService, WritesItsRecord) {
    if (NearMidnight()) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    TraySandbox box;
    // A break of no length ends at the rest window's first tick (10 real
    // seconds, 200 of the tray's); the next comes two minutes after it
    // ended, and the window closes before a third.
    box.WriteFile(L"bemo.ini", SettingsText("abc", EntryText(1, "AM_Remind", TimeFromNow(70), TimeFromNow(440), 1,
                                                             "irmts=0\r\niwrmts=2\r\n")));
    Tray tray(box, 2 * kTimeScale);
    ASSERT_TRUE(tray.Form());
    const TopWindow first = WaitForeignWindow(L"Tfm_rest", tray.Pid(), 20s);
    ASSERT_TRUE(first) << "no first break";
    ASSERT_TRUE(Process::Attach(first.pid).WaitExit(20s)) << "the first break did not run out";
    const TopWindow second = WaitForeignWindow(L"Tfm_rest", first.pid, 30s);
    ASSERT_TRUE(second) << "no second break";
    EndBreakWithPassword(second.hwnd, L"abc");
    ASSERT_TRUE(Process::Attach(second.pid).WaitExit(10s));
    tray.Command(bemo::tray::kExit);
    AnswerPassword(tray, L"wrong");
    const TopWindow wrong = WaitForeignWindow(L"Tfm_remind", tray.Pid(), 15s);
    ASSERT_TRUE(wrong) << "no notice of the wrong password";
    PostMessageW(wrong.hwnd, WM_COMMAND, IDOK, 0);
    // The tray waits for the notice as for a dialog, and a command that
    // comes before it has seen the notice end only brings the notice
    // forward: the exit is asked again until its password dialog comes.
    ASSERT_TRUE(Process::Attach(wrong.pid).WaitExit(10s));
    bool asked = false;
    for (int i = 0; i < 5 && !asked; ++i) {
        tray.Command(bemo::tray::kExit);
        asked = static_cast<bool>(WaitForeignWindow(L"TPasswordDlg", tray.Pid(), 3s));
    }
    ASSERT_TRUE(asked) << "the exit command brought no password dialog";
    AnswerPassword(tray, L"abc");
    EXPECT_TRUE(tray.Proc().WaitExit(10s));

    std::vector<std::string> events;
    for (const bemo::RecordEntry& e : bemo::ParseRecord(box.ReadFile(L"bemo.log")))
        if (e.event != "remind" || events.empty() || events.back() != "remind 休息 1")
            events.push_back(e.event + (e.details.empty() ? "" : " " + e.details));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "remind 休息 1", "rest-start 0", "rest-end time",
                                                "remind 休息 1", "rest-start 0", "rest-end password",
                                                "password-wrong exit", "exit"}));
}

// A tray ended by force leaves no exit in the record; the next tray writes
// the span it was not running: from its last sign of life (here its start)
// to its own start.
TEST(TrayService, ATrayEndedByForceLeavesAGapInTheRecord) {
    ChildSweeper sweeper;
    TraySandbox box;
    box.WriteFile(L"bemo.ini", SettingsText("abc", ""));
    {
        Tray tray(box);
        ASSERT_TRUE(tray.Form());
        ASSERT_TRUE(WaitUntil([&] { return !bemo::ParseRecord(box.ReadFile(L"bemo.log")).empty(); }, 10s));
        tray.Proc().Kill();
    }
    Sleep(2500);
    Tray again(box);
    ASSERT_TRUE(again.Form());
    std::vector<bemo::RecordEntry> lines;
    ASSERT_TRUE(WaitUntil([&] { return (lines = bemo::ParseRecord(box.ReadFile(L"bemo.log"))).size() >= 3; }, 10s));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].event, "start");
    EXPECT_EQ(lines[1].event, "not-running");
    EXPECT_EQ(lines[2].event, "start");
    EXPECT_EQ(lines[1].details, "from " + bemo::RecordTime(lines[0].time) + " to " + bemo::RecordTime(lines[2].time));
    EXPECT_GE((lines[2].time - lines[0].time) * 86400.0, 1.5);
    again.Proc().Kill();
}

// Windows suspends, restarts and logs off only a process whose token has
// the shutdown privilege enabled; the power actions enable it first. (Wine
// does not check it, so this looks at the token itself.)
TEST(SystemActions, TheShutdownPrivilegeIsEnabledInTheToken) {
    auto enabled = [] {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
        LUID luid{};
        LookupPrivilegeValueW(nullptr, SE_SHUTDOWN_NAME, &luid);
        PRIVILEGE_SET set{};
        set.PrivilegeCount = 1;
        set.Control = PRIVILEGE_SET_ALL_NECESSARY;
        set.Privilege[0].Luid = luid;
        BOOL has = FALSE;
        PrivilegeCheck(token, &set, &has);
        CloseHandle(token);
        return has != FALSE;
    };
    EXPECT_TRUE(bemo::win::EnableShutdownPrivilege());
    EXPECT_TRUE(enabled());
}
