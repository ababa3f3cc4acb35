// Whole-system scenarios: the real program in a folder of its own, met as a
// user meets it. The tray menu opens with real mouse clicks on the
// notification-area icon and its items are chosen with the keyboard; the
// password is typed; the settings dialog is worked with clicks and keys. A
// recording shutdown.exe beside the executable stands in for the system's
// shutdown tool. One tray runs per session, so the scenarios run one after
// the other.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "alset/alset_ids.h"
#include "main/tray_ids.h"
#include "platform/text.h"
#include "support/desktop.h"
#include "support/process_helpers.h"
#include "support/settings_dialog.h"
#include "support/settings_files.h"
#include "support/tray.h"

using namespace std::chrono_literals;
using namespace bemo::test;
namespace id = bemo::alset_ids;

namespace {

// The tray's clock runs this many times faster than real time: its minutes
// pass in seconds. The reminder, the rest window and the dialogs keep real
// time. (The moments at which the tray started its children come from the
// system, a few hundred milliseconds of real time after the tray's decision
// at most, which its faster clock multiplies.)
constexpr int kTimeScale = 5;

const char kFactoryStored[] = "OT00MVo=";
const wchar_t kFactoryPassword[] = L"bemo";
const char kTimedShutdown[] = "shutdown  -s -f -t 50 -c \"请尽快保存文档,关闭应用. \"\n";

std::string Narrow(const std::wstring& w) { return bemo::win::Narrow(w); }

// Replaces the text of an edit with typed text: a click into it, the old
// text deleted with the keyboard.
void RetypeEdit(HWND edit, const std::wstring& text) {
    ClickWindow(edit);
    Keys(L"End BackSpace BackSpace BackSpace BackSpace");
    Type(text);
}

// The settings dialog that a tray command opened.
SettingsDialog TraysDialog(const Tray& tray) {
    return SettingsDialog(WaitForeignWindow(L"Tfm_alset", tray.Pid(), 15s));
}

// The pixels of the rectangle once two looks 100 ms apart agree (a menu
// that just closed has been painted over).
std::vector<DWORD> SettledPixels(const RECT& r) {
    std::vector<DWORD> last = ScreenPixels(r), now;
    WaitUntil(
        [&] {
            Sleep(100);
            now = ScreenPixels(r);
            const bool same = DifferentPixels(now, last) == 0;
            last = now;
            return same;
        },
        5s);
    return last;
}

// A picture of the screen beside the test executable when a scenario
// failed, named after it.
struct ScreenshotOnFailure {
    ~ScreenshotOnFailure() {
        if (!::testing::Test::HasFailure()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        wchar_t dir[MAX_PATH] = L"";
        GetCurrentDirectoryW(MAX_PATH, dir);
        std::wstring unix = dir;
        if (unix.size() < 2 || (unix[0] != L'Z' && unix[0] != L'z') || unix[1] != L':') return;
        unix = unix.substr(2);
        for (auto& ch : unix)
            if (ch == L'\\') ch = L'/';
        const std::string name = info ? info->name() : "scenario";
        SaveScreenshot(unix + L"/scenario-" + std::wstring(name.begin(), name.end()) + L"-failed.png");
    }
};

} // namespace

// A rest entry whose window opens a few seconds after the start, with a lead
// of one minute, a break that ends at its first tick and a rotation of two
// minutes: the advance reminder, the rest window a minute later, the break's
// end with 1, and the next reminder one minute (2 - 1) after the break. The
// tray's times are those at which it started its children, on its clock.
TEST(Scenario, RoadOfARestEntry) {
    if (!FitsToday(400)) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    ScreenshotOnFailure screenshot;
    TraySandbox box(L"scenario rest");
    const int start = SecondsOfDay();
    const int windowOpens = start + 6; // dtm1 - ibrmts
    box.WriteFile(L"bemo.ini", "[OPT]\r\ntimerval=1\r\n[ALSET_1]\r\nmode=AM_Remind\r\nbstop=0\r\ndtm1=" +
                                   TimeOfDayText(windowOpens + 60) + "\r\ndtm2=" + TimeOfDayText(start + 390) +
                                   "\r\nibrmts=1\r\nirmts=0\r\niwrmts=2\r\nsremind=" + ToAnsi(L"起来走走") +
                                   "\r\nsrmpic=0\r\nsrunprg=\r\n");
    Tray tray(box, kTimeScale);
    ASSERT_TRUE(tray.Ok());

    // The advance reminder with the rest message, once the window is open.
    const TopWindow reminder = WaitForeignWindow(L"Tfm_remind", tray.Pid(), tray.Real(30), L"提前提醒");
    ASSERT_TRUE(reminder) << "no advance reminder";
    const Process reminderProcess = Process::Attach(reminder.pid);
    const FILETIME remindedAt = reminderProcess.CreationTime();
    EXPECT_GE(tray.SecondOfDayAt(remindedAt), windowOpens);
    EXPECT_TRUE(WaitUntil(
        [&] {
            return AnyChildTextContains(reminder.hwnd, L"★注意★：再过 1 分钟,系统将强制休息 0 分钟\r\n"
                                                       L"请注意保存文档,休息完毕后,系统会启动音乐通知您!\r\n\r\n起来走走");
        },
        5s))
        << "the reminder's message";

    // The rest window a minute after the reminder, over the whole screen.
    const TopWindow rest = WaitForeignWindow(L"Tfm_rest", tray.Pid(), tray.Real(90));
    ASSERT_TRUE(rest) << "no rest window";
    const Process restProcess = Process::Attach(rest.pid);
    // 60 ticks of one second on the timer's grid, counted from the tick
    // that started the reminder: a reminder process that took a while to be
    // created, or a tick that came late, makes the lead a little shorter, a
    // busy machine makes it longer.
    const double lead = tray.SecondsAt(restProcess.CreationTime()) - tray.SecondsAt(remindedAt);
    EXPECT_GE(lead, 55.0);
    EXPECT_LE(lead, 67.0);
    RECT r{};
    GetWindowRect(rest.hwnd, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(AnyChildTextContains(rest.hwnd, L"起来走走"));
    EXPECT_EQ(Slot().Read(), 2) << "the break is running";

    // The reminder closed itself 12 s after it started (its own clock is
    // the real one).
    ASSERT_TRUE(reminderProcess.WaitExit(20s)) << "the reminder stayed";
    const double shown = SecondsBetween(remindedAt, *reminderProcess.ExitTime());
    EXPECT_GE(shown, 12.0) << "closed before 12 s";
    EXPECT_LE(shown, 15.5) << "closed after 12 s";

    // A break of 0 minutes ends at the first tick of the rest window, 10 s
    // after its start, with 1.
    ASSERT_TRUE(restProcess.WaitExit(20s)) << "the break did not end";
    const FILETIME restEnded = *restProcess.ExitTime();
    const double brk = SecondsBetween(restProcess.CreationTime(), restEnded);
    EXPECT_GE(brk, 10.0);
    EXPECT_LE(brk, 13.5);
    EXPECT_EQ(Slot().Read(), 1);

    // The rotation: the next reminder comes iwrmts - ibrmts = 1 minute after
    // the break, and no rest window before it.
    const TopWindow next = WaitForeignWindow(L"Tfm_remind", tray.Pid(), tray.Real(90), L"提前提醒");
    ASSERT_TRUE(next) << "no reminder of the next cycle";
    const double rotation = tray.SecondsAt(Process::Attach(next.pid).CreationTime()) - tray.SecondsAt(restEnded);
    EXPECT_GE(rotation, 60.0 - 0.01);
    EXPECT_LE(rotation, 65.0);
    EXPECT_FALSE(ForeignWindowShown(L"Tfm_rest", tray.Pid()));
    EXPECT_TRUE(tray.Proc().Running());
    EXPECT_EQ(box.ShutdownLog(), "");
    std::printf("[ figures ] tray's clock: lead %.2f s, rotation %.2f s; real time: reminder shown %.2f s, "
                "break %.2f s\n",
                lead, rotation, shown, brk);
}

// 定时设置 from the menu, the factory password, a new 关机 entry added,
// confirmed and saved: the tray reloads and the entry's timed shutdown
// reaches the shutdown tool at its time, with its exact command line.
TEST(Scenario, PowerEntryAddedFromTheTrayMenu) {
    if (!FitsToday(400)) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    ScreenshotOnFailure screenshot;
    TraySandbox box(L"scenario settings");
    Tray tray(box, kTimeScale);
    ASSERT_TRUE(tray.Ok());
    // A first start writes the stored form of the factory password.
    EXPECT_TRUE(WaitUntil([&] { return IniValue(box, "OPT", "edpwd") == kFactoryStored; }, 5s))
        << IniValue(box, "OPT", "edpwd");

    ASSERT_NO_FATAL_FAILURE(tray.Choose(kSettingsItem));
    ASSERT_NO_FATAL_FAILURE(TypePassword(tray, kFactoryPassword));
    SettingsDialog dlg = TraysDialog(tray);
    ASSERT_TRUE(dlg.Form()) << "no settings dialog";
    EXPECT_EQ(dlg.Rows(), 0);

    // 增加: a new row, the current entry.
    dlg.ClickToolOnScreen(id::kToolButton1);
    ASSERT_TRUE(WaitUntil([&] { return dlg.Rows() == 1; }, 5s)) << "增加 added no row";
    // 定时类型 关机 from the drop-down list with the keyboard.
    ClickWindow(dlg.Control(id::kMode));
    Keys(L"Home Down Down Down Down Return");
    ASSERT_TRUE(WaitUntil([&] { return dlg.ModePosition() == 4; }, 5s)) << dlg.ModePosition();
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dlg.Control(id::kIrmts)); }, 5s)) << "the 关机 layout";
    // 启用否 ticked.
    ClickWindow(dlg.Control(id::kBstop));
    ASSERT_TRUE(WaitUntil([&] { return dlg.Checked(id::kBstop); }, 5s)) << "启用否 is not ticked";
    // No advance reminder.
    RetypeEdit(dlg.Control(id::kIbrmts), L"0");
    ASSERT_TRUE(WaitUntil([&] { return dlg.Text(id::kIbrmts) == L"0"; }, 5s)) << Narrow(dlg.Text(id::kIbrmts));
    // Due 40 seconds of the tray's clock from now, until 5 minutes later.
    const int due = static_cast<int>(tray.SecondOfDay()) + 40;
    dlg.SetTime(id::kDtm1, due);
    dlg.SetTime(id::kDtm2, due + 300);

    dlg.ClickToolOnScreen(id::kToolButton3); // 修改确认
    ASSERT_TRUE(WaitUntil([&] { return dlg.Cell(0, 0) == L"关机"; }, 5s)) << Narrow(dlg.Cell(0, 0));
    EXPECT_EQ(Narrow(dlg.Cell(0, 4)), "0");
    ASSERT_TRUE(WaitUntil([&] { return dlg.ToolEnabled(id::kBbsvset); }, 5s));
    dlg.ClickToolOnScreen(id::kBbsvset); // 保存退出
    ASSERT_TRUE(WaitUntil([&] { return dlg.Gone(); }, 10s)) << "保存退出 did not end the dialog";

    EXPECT_EQ(IniValue(box, "ALSET_1", "mode"), "AM_POWEROFF");
    EXPECT_EQ(IniValue(box, "ALSET_1", "bstop"), "0");
    EXPECT_EQ(IniValue(box, "ALSET_1", "dtm1"), TimeOfDayText(due));
    EXPECT_EQ(IniValue(box, "ALSET_1", "ibrmts"), "0");
    ASSERT_LT(tray.SecondOfDay(), due) << "saved after the entry's time";
    EXPECT_EQ(box.ShutdownLog(), "") << "acted before its time";

    // The reloaded tray acts at the entry's time.
    ASSERT_TRUE(WaitUntil([&] { return !box.ShutdownLog().empty(); }, tray.Real(due + 30 - tray.SecondOfDay())))
        << "the shutdown tool never ran";
    const std::vector<FILETIME> ran = box.ShutdownTimes();
    ASSERT_FALSE(ran.empty());
    EXPECT_GE(tray.SecondOfDayAt(ran[0]), due);
    // Once, though the tray ticks on in the entry's window.
    EXPECT_FALSE(WaitUntil([&] { return box.ShutdownTimes().size() > 1; }, tray.Real(25))) << box.ShutdownLog();
    EXPECT_EQ(box.ShutdownLog(), kTimedShutdown);
    EXPECT_TRUE(tray.Proc().Running());
}

// 暂停服务 with a pause of 1 minute: the paused icon, an entry due during
// the pause does nothing, and the service resumes on its own after m + 1 = 2
// minutes, when the entry acts and the running icon is back.
TEST(Scenario, PauseFromTheTrayMenu) {
    if (!FitsToday(400)) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    ScreenshotOnFailure screenshot;
    TraySandbox box(L"scenario pause");
    // Due within the pause: the pause is confirmed before (a few seconds of
    // real time after the start), and lasts two minutes.
    const int due = SecondsOfDay() + 60;
    box.WriteFile(L"bemo.ini", "[OPT]\r\ntimerval=1\r\n[ALSET_1]\r\nmode=AM_POWEROFF\r\nbstop=0\r\ndtm1=" +
                                   TimeOfDayText(due) + "\r\ndtm2=" + TimeOfDayText(due + 300) +
                                   "\r\nibrmts=0\r\nsremind=\r\nsrmpic=0\r\nsrunprg=\r\n");
    Tray tray(box, kTimeScale);
    ASSERT_TRUE(tray.Ok());

    ASSERT_NO_FATAL_FAILURE(tray.Choose(kPauseItem, 3)); // from a right click
    // The running icon, with the pointer away from it (no tooltip).
    Xdotool(L"mousemove 10 10");
    const std::vector<DWORD> running = SettledPixels(kTrayIconArea);
    ASSERT_NO_FATAL_FAILURE(TypePassword(tray, kFactoryPassword));
    SettingsDialog dlg = TraysDialog(tray);
    ASSERT_TRUE(dlg.Form()) << "no pause page";
    ASSERT_TRUE(IsWindowVisible(dlg.Control(id::kEdstopm)));
    RetypeEdit(dlg.Control(id::kEdstopm), L"1");
    ASSERT_TRUE(WaitUntil([&] { return dlg.Text(id::kEdstopm) == L"1"; }, 5s)) << Narrow(dlg.Text(id::kEdstopm));
    Keys(L"Return"); // the page's default button 确认
    ASSERT_TRUE(dlg.Ended()) << "the pause was not confirmed";
    // The tray pauses once the pause page has ended.
    const double paused = tray.SecondsAt(*dlg.Proc().ExitTime());
    ASSERT_LT(tray.SecondOfDayAt(*dlg.Proc().ExitTime()), due) << "the pause came too late for the entry";

    EXPECT_TRUE(WaitUntil([&] { return DifferentPixels(ScreenPixels(kTrayIconArea), running) > 20; }, 5s))
        << "the icon did not change";
    const std::vector<DWORD> pausedIcon = SettledPixels(kTrayIconArea);
    EXPECT_GT(DifferentPixels(pausedIcon, running), 20u) << "the paused icon";

    // Nothing acts during the pause, though the entry is due, and the paused
    // icon stays.
    bool acted = false, iconChanged = false;
    WaitUntil(
        [&] {
            acted = !box.ShutdownLog().empty();
            iconChanged = DifferentPixels(ScreenPixels(kTrayIconArea), pausedIcon) != 0;
            return acted || iconChanged;
        },
        tray.Real(paused + 110 - tray.Seconds()));
    EXPECT_FALSE(acted) << "the entry acted " << tray.Seconds() - paused << " s after the pause began";
    EXPECT_FALSE(iconChanged) << "the paused icon did not stay: " << tray.Seconds() - paused
                              << " s after the pause began";
    EXPECT_LT(due, tray.SecondOfDay()) << "the entry was not due during the pause";

    // Resumed two minutes after the pause began: the entry acts at the first
    // tick.
    ASSERT_TRUE(WaitUntil([&] { return !box.ShutdownLog().empty(); }, tray.Real(paused + 150 - tray.Seconds())))
        << "the service did not resume";
    const std::vector<FILETIME> ran = box.ShutdownTimes();
    ASSERT_FALSE(ran.empty());
    const double resumed = tray.SecondsAt(ran[0]) - paused;
    EXPECT_GE(resumed, 121.0 - 0.01);
    EXPECT_LE(resumed, 127.0);
    std::printf("[ figures ] tray's clock: the entry acted %.2f s after the pause began\n", resumed);
    EXPECT_TRUE(WaitUntil([&] { return DifferentPixels(ScreenPixels(kTrayIconArea), running) == 0; }, 5s))
        << "the running icon is not back";
    EXPECT_FALSE(WaitUntil([&] { return box.ShutdownTimes().size() > 1; }, tray.Real(10))) << box.ShutdownLog();
    EXPECT_EQ(box.ShutdownLog(), kTimedShutdown);
}

// 撤消关机 and 退出 through the password dialog: the right password cancels
// a shutdown; a wrong one shows 密码错误-3 and the tray stays; the right one
// ends it.
TEST(Scenario, CancelShutdownAndExit) {
    ChildSweeper sweeper;
    ScreenshotOnFailure screenshot;
    TraySandbox box(L"scenario exit");
    Tray tray(box);
    ASSERT_TRUE(tray.Ok());

    ASSERT_NO_FATAL_FAILURE(tray.Choose(kCancelShutdownItem));
    ASSERT_NO_FATAL_FAILURE(TypePassword(tray, kFactoryPassword));
    EXPECT_TRUE(WaitUntil([&] { return box.ShutdownLog() == "shutdown -a\n"; }, 10s)) << box.ShutdownLog();

    ASSERT_NO_FATAL_FAILURE(tray.Choose(kExitItem));
    ASSERT_NO_FATAL_FAILURE(TypePassword(tray, L"bemO"));
    const TopWindow wrong = WaitForeignWindow(L"Tfm_remind", tray.Pid(), 15s);
    ASSERT_TRUE(wrong) << "no wrong-password reminder";
    EXPECT_EQ(WindowText(wrong.hwnd), L"提醒");
    EXPECT_TRUE(AnyChildTextContains(wrong.hwnd, L"密码错误-3"));
    // It stays until its 确认 is clicked.
    ASSERT_FALSE(WaitUntil([&] { return !IsWindow(wrong.hwnd); }, 2s)) << "it closed itself";
    HWND ok = FindChild(wrong.hwnd, L"Button", L"确认");
    ASSERT_TRUE(ok);
    ClickWindow(ok);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(wrong.hwnd); }, 10s));
    EXPECT_TRUE(tray.Proc().Running());

    ASSERT_NO_FATAL_FAILURE(tray.Choose(kExitItem));
    ASSERT_NO_FATAL_FAILURE(TypePassword(tray, kFactoryPassword));
    DWORD code = 99;
    EXPECT_TRUE(tray.Proc().WaitExit(10s, &code)) << "the tray is still running";
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(box.ShutdownLog(), "shutdown -a\n");
}

// One tray per session: a second start, from another folder, ends at once
// without a window or a settings file. Autostart from the command line
// registers the running copy.
TEST(Scenario, SecondTrayEndsAtOnceAndAutostartRegisters) {
    ChildSweeper sweeper;
    ScreenshotOnFailure screenshot;
    TraySandbox box(L"scenario first");
    Tray tray(box);
    ASSERT_TRUE(tray.Ok());

    Sandbox other(L"scenario second");
    Process second(Quote(other.Exe()));
    ASSERT_TRUE(second.Started());
    DWORD code = 99;
    EXPECT_TRUE(second.WaitExit(10s, &code)) << "the second tray kept running";
    EXPECT_FALSE(other.Exists(L"bemo.ini"));
    EXPECT_TRUE(tray.Proc().Running());

    RunValueGuard guard;
    RunValueGuard::Delete();
    Process autostart(Quote(box.Exe()) + L" alset /auto");
    ASSERT_TRUE(autostart.Started());
    EXPECT_TRUE(autostart.WaitExit(15s)) << "alset /auto did not end";
    EXPECT_FALSE(ForeignWindowShown(L"TPasswordDlg", tray.Pid()));
    EXPECT_EQ(RunValueGuard::Read().value_or(L"<none>"), Quote(box.Exe()));
    EXPECT_TRUE(tray.Proc().Running());
}
