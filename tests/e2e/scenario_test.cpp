// Whole-system scenarios: the real program in a folder of its own, met as a
// user meets it. The tray menu opens with real mouse clicks on the
// notification-area icon and its items are chosen with the keyboard; the
// password is typed; the settings dialog is worked with clicks and keys. A
// recording shutdown.exe beside the executable stands in for the system's
// shutdown tool. One tray runs per session, so the scenarios run one after
// the other.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alset/alset_ids.h"
#include "main/tray_ids.h"
#include "platform/process.h"
#include "support/desktop.h"
#include "support/process_helpers.h"

using namespace std::chrono_literals;
using namespace bemo::test;
namespace id = bemo::alset_ids;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

const char kFactoryStored[] = "OT00MVo=";
const wchar_t kFactoryPassword[] = L"bemo";
const char kTimedShutdown[] = "shutdown  -s -f -t 50 -c \"请尽快保存文档,关闭应用. \"\n";

// Menu items as the keyboard reaches them from the top (separators are
// skipped): 关于, 显示桌面, 定时设置, 暂停服务, 撤消关机, 关闭所有窗口, 关机,
// 休眠, 待机, 退出.
enum MenuItem { kSettingsItem = 3, kPauseItem = 4, kCancelShutdownItem = 5, kExitItem = 10 };

std::string ToAnsi(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(936, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(936, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string IniValue(const Sandbox& box, const char* section, const char* key) {
    char buf[2048] = "";
    GetPrivateProfileStringA(section, key, "<absent>", buf, sizeof buf, ToAnsi(box.Ini()).c_str());
    return buf;
}

// The shared result slot, opened like any process of the program.
int32_t SlotValue() {
    static bemo::win::SharedSlot slot;
    static const bool opened = [] { return slot.Open().ok; }();
    EXPECT_TRUE(opened);
    return opened ? slot.Read() : INT32_MIN;
}

// A folder with the program and the recording shutdown tool beside it.
class TraySandbox : public Sandbox {
public:
    explicit TraySandbox(const std::wstring& name) : Sandbox(name) {
        const std::wstring exe = BemoExe();
        const std::wstring recorder = exe.substr(0, exe.find_last_of(L'\\') + 1) + L"testbin\\shutdown.exe";
        if (!CopyFileW(recorder.c_str(), (Dir() + L"shutdown.exe").c_str(), FALSE))
            ADD_FAILURE() << "cannot copy the recording shutdown.exe, error " << GetLastError();
    }
    std::string ShutdownLog() const { return ReadFile(L"shutdown.log"); }
};

// The tray service, started as the user starts it: the executable alone.
class Tray {
public:
    explicit Tray(const Sandbox& box) : process_(Quote(box.Exe())) {
        EXPECT_TRUE(process_.Started());
        form_ = process_.WaitWindow(bemo::tray::kFormClass, 15s, bemo::tray::kFormCaption, false);
        EXPECT_TRUE(form_) << "the tray form never appeared";
        Sleep(700); // the icon reaches the notification area
    }
    bool Ok() const { return form_ != nullptr; }
    DWORD Pid() const { return process_.Id(); }
    Process& Proc() { return process_; }

    // A real click on the icon, then the item chosen with the keyboard.
    void Choose(MenuItem item, int button = 1) {
        ClickAt(kTrayIconPoint, button);
        ASSERT_TRUE(WaitUntil([&] { return MenuShown(); }, 5s)) << "the tray menu did not open";
        std::wstring keys;
        for (int i = 0; i < item; ++i) keys += L"Down ";
        Keys(keys + L"Return");
        ASSERT_TRUE(WaitUntil([&] { return !MenuShown(); }, 5s)) << "the tray menu did not close";
    }

private:
    bool MenuShown() const {
        for (const TopWindow& w : TopWindowsOfClass(L"#32768"))
            if (w.pid == process_.Id() && IsWindowVisible(w.hwnd)) return true;
        return false;
    }

    Process process_;
    HWND form_ = nullptr;
};

// Types the password into the dialog that a tray command opened, and Enter.
void TypePassword(const Tray& tray, const std::wstring& password) {
    const TopWindow dlg = WaitForeignWindow(L"TPasswordDlg", tray.Pid(), 15s);
    ASSERT_TRUE(dlg) << "no password dialog";
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dlg.hwnd; }, 5s)) << "the dialog has no focus";
    Type(password);
    Keys(L"Return");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg.hwnd); }, 10s)) << "the password dialog stayed";
}

// Replaces the text of an edit with typed text: a click into it, the old
// text deleted with the keyboard.
void RetypeEdit(HWND edit, const std::wstring& text) {
    ClickWindow(edit);
    Keys(L"End BackSpace BackSpace BackSpace BackSpace");
    Type(text);
}

// The settings dialog that a tray command opened.
class SettingsDialog {
public:
    explicit SettingsDialog(const Tray& tray) {
        const TopWindow w = WaitForeignWindow(L"Tfm_alset", tray.Pid(), 15s);
        form_ = w.hwnd;
        if (form_) remote_ = std::make_unique<Remote>(w.pid);
    }
    HWND Form() const { return form_; }
    HWND Control(int controlId) const { return FindChildById(form_, controlId); }
    bool Gone() const { return !IsWindow(form_); }

    int Rows() const { return static_cast<int>(SendMessageW(Control(id::kAview), LVM_GETITEMCOUNT, 0, 0)); }
    std::wstring Cell(int row, int col) const {
        LVITEMW item{};
        item.iSubItem = col;
        item.cchTextMax = 256;
        item.pszText = reinterpret_cast<LPWSTR>(remote_->At(1024));
        remote_->Write(0, &item, sizeof item);
        const int n = static_cast<int>(
            SendMessageW(Control(id::kAview), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote_->At(0))));
        std::wstring s(static_cast<size_t>(n > 0 ? n : 0), L'\0');
        if (n > 0) remote_->Read(1024, s.data(), static_cast<size_t>(n) * sizeof(wchar_t));
        return s;
    }

    // A real click on a toolbar button.
    void Tool(int cmd) const {
        HWND tb = Control(id::kToolBar);
        SendMessageW(tb, TB_GETRECT, cmd, reinterpret_cast<LPARAM>(remote_->At(0)));
        RECT r{};
        remote_->Read(0, &r, sizeof r);
        ClickClientRect(tb, r);
    }
    bool ToolEnabled(int cmd) const {
        return SendMessageW(Control(id::kToolBar), TB_ISBUTTONENABLED, cmd, 0) != 0;
    }

    // The time editors take a time through their control message.
    void SetTime(int controlId, int secondsOfDay) const {
        SYSTEMTIME st{};
        GetLocalTime(&st);
        st.wHour = static_cast<WORD>(secondsOfDay / 3600);
        st.wMinute = static_cast<WORD>(secondsOfDay / 60 % 60);
        st.wSecond = static_cast<WORD>(secondsOfDay % 60);
        st.wMilliseconds = 0;
        remote_->Write(0, &st, sizeof st);
        SendMessageW(Control(controlId), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(remote_->At(0)));
    }

    int ModePosition() const { return static_cast<int>(SendMessageW(Control(id::kMode), CB_GETCURSEL, 0, 0)); }
    bool Checked(int controlId) const { return SendMessageW(Control(controlId), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    std::wstring Text(int controlId) const {
        wchar_t buf[512] = L"";
        const LRESULT n = SendMessageW(Control(controlId), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buf));
        return std::wstring(buf, static_cast<size_t>(n > 0 ? n : 0));
    }

private:
    HWND form_ = nullptr;
    std::unique_ptr<Remote> remote_;
};

// The autostart value, restored when the test ends.
class RunValueGuard {
public:
    RunValueGuard() : saved_(Read()) {}
    ~RunValueGuard() {
        if (saved_)
            RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"zedororo", REG_SZ, saved_->c_str(),
                            static_cast<DWORD>((saved_->size() + 1) * sizeof(wchar_t)));
        else
            Delete();
    }
    static std::optional<std::wstring> Read() {
        wchar_t buf[1024];
        DWORD size = sizeof buf, type = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, L"zedororo", RRF_RT_ANY, &type, buf, &size) != ERROR_SUCCESS)
            return std::nullopt;
        if (type != REG_SZ) return L"<type " + std::to_wstring(type) + L">";
        return std::wstring(buf);
    }
    static void Delete() { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"zedororo"); }

private:
    static constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    std::optional<std::wstring> saved_;
};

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

// The notification area around the first icon.
constexpr RECT kIconArea{kTrayIconPoint.x - 14, kTrayIconPoint.y - 9, kTrayIconPoint.x + 10, kTrayIconPoint.y + 9};

std::string Narrow(const std::wstring& w) {
    std::string s;
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    s.resize(static_cast<size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

} // namespace

// A rest entry whose window opens a few seconds after the start, with a lead
// of one minute, a break that ends at its first tick and a rotation of two
// minutes: the advance reminder, the rest window a minute later, the break's
// end with 1, and the next reminder one minute (2 - 1) after the break.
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
    Tray tray(box);
    ASSERT_TRUE(tray.Ok());

    // The advance reminder with the rest message; it closes itself.
    const TopWindow reminder = WaitForeignWindow(L"Tfm_remind", tray.Pid(), 30s, L"提前提醒");
    ASSERT_TRUE(reminder) << "no advance reminder";
    const auto remindedAt = Clock::now();
    EXPECT_GE(SecondsOfDay(), windowOpens);
    EXPECT_TRUE(AnyChildTextContains(reminder.hwnd, L"★注意★：再过 1 分钟,系统将强制休息 0 分钟\r\n"
                                                    L"请注意保存文档,休息完毕后,系统会启动音乐通知您!\r\n\r\n起来走走"))
        << "the reminder's message";
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(reminder.hwnd); }, 20s)) << "the reminder stayed";
    EXPECT_NEAR(SecondsSince(remindedAt), 13.0, 2.5) << "closed after 12 s";

    // The rest window a minute after the reminder, over the whole screen.
    const TopWindow rest = WaitForeignWindow(L"Tfm_rest", tray.Pid(), 70s);
    ASSERT_TRUE(rest) << "no rest window";
    const auto restAt = Clock::now();
    // 60 ticks of one second; a busy machine makes ticks late, never early.
    EXPECT_NEAR(std::chrono::duration<double>(restAt - remindedAt).count(), 62.0, 5.0);
    RECT r{};
    GetWindowRect(rest.hwnd, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(AnyChildTextContains(rest.hwnd, L"起来走走"));
    EXPECT_EQ(SlotValue(), 2) << "the break is running";

    // A break of 0 minutes ends at the first tick of the rest window, with 1.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(rest.hwnd); }, 20s)) << "the break did not end";
    const auto restEnded = Clock::now();
    EXPECT_NEAR(std::chrono::duration<double>(restEnded - restAt).count(), 11.0, 2.5);
    EXPECT_EQ(SlotValue(), 1);

    // The rotation: the next reminder comes iwrmts - ibrmts = 1 minute after
    // the break, and no rest window before it.
    const TopWindow next = WaitForeignWindow(L"Tfm_remind", tray.Pid(), 80s, L"提前提醒");
    ASSERT_TRUE(next) << "no reminder of the next cycle";
    EXPECT_NEAR(SecondsSince(restEnded), 61.0, 4.0);
    EXPECT_FALSE(ForeignWindowShown(L"Tfm_rest", tray.Pid()));
    EXPECT_TRUE(tray.Proc().Running());
    EXPECT_EQ(box.ShutdownLog(), "");
}

// 定时设置 from the menu, the factory password, a new 关机 entry added,
// confirmed and saved: the tray reloads and the entry's timed shutdown
// reaches the shutdown tool at its time, with its exact command line.
TEST(Scenario, PowerEntryAddedFromTheTrayMenu) {
    if (!FitsToday(400)) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    ScreenshotOnFailure screenshot;
    TraySandbox box(L"scenario settings");
    Tray tray(box);
    ASSERT_TRUE(tray.Ok());
    // A first start writes the stored form of the factory password.
    EXPECT_EQ(IniValue(box, "OPT", "edpwd"), kFactoryStored);

    ASSERT_NO_FATAL_FAILURE(tray.Choose(kSettingsItem));
    ASSERT_NO_FATAL_FAILURE(TypePassword(tray, kFactoryPassword));
    SettingsDialog dlg(tray);
    ASSERT_TRUE(dlg.Form()) << "no settings dialog";
    EXPECT_EQ(dlg.Rows(), 0);

    // 增加: a new row, the current entry.
    dlg.Tool(id::kToolButton1);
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
    // Due 30 seconds from now, until 5 minutes later.
    const int due = SecondsOfDay() + 30;
    dlg.SetTime(id::kDtm1, due);
    dlg.SetTime(id::kDtm2, due + 300);

    dlg.Tool(id::kToolButton3); // 修改确认
    ASSERT_TRUE(WaitUntil([&] { return dlg.Cell(0, 0) == L"关机"; }, 5s)) << Narrow(dlg.Cell(0, 0));
    EXPECT_EQ(Narrow(dlg.Cell(0, 4)), "0");
    ASSERT_TRUE(WaitUntil([&] { return dlg.ToolEnabled(id::kBbsvset); }, 5s));
    dlg.Tool(id::kBbsvset); // 保存退出
    ASSERT_TRUE(WaitUntil([&] { return dlg.Gone(); }, 10s)) << "保存退出 did not end the dialog";

    EXPECT_EQ(IniValue(box, "ALSET_1", "mode"), "AM_POWEROFF");
    EXPECT_EQ(IniValue(box, "ALSET_1", "bstop"), "0");
    EXPECT_EQ(IniValue(box, "ALSET_1", "dtm1"), TimeOfDayText(due));
    EXPECT_EQ(IniValue(box, "ALSET_1", "ibrmts"), "0");
    EXPECT_EQ(box.ShutdownLog(), "") << "acted before its time";

    // The reloaded tray acts at the entry's time.
    ASSERT_TRUE(WaitUntil([&] { return !box.ShutdownLog().empty(); }, std::chrono::seconds(due + 20 - SecondsOfDay())))
        << "the shutdown tool never ran";
    EXPECT_GE(SecondsOfDay(), due);
    Sleep(1500);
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
    const int due = SecondsOfDay() + 40;
    box.WriteFile(L"bemo.ini", "[OPT]\r\ntimerval=1\r\n[ALSET_1]\r\nmode=AM_POWEROFF\r\nbstop=0\r\ndtm1=" +
                                   TimeOfDayText(due) + "\r\ndtm2=" + TimeOfDayText(due + 300) +
                                   "\r\nibrmts=0\r\nsremind=\r\nsrmpic=0\r\nsrunprg=\r\n");
    Tray tray(box);
    ASSERT_TRUE(tray.Ok());
    const std::vector<DWORD> running = ScreenPixels(kIconArea);

    ASSERT_NO_FATAL_FAILURE(tray.Choose(kPauseItem, 3)); // from a right click
    ASSERT_NO_FATAL_FAILURE(TypePassword(tray, kFactoryPassword));
    SettingsDialog dlg(tray);
    ASSERT_TRUE(dlg.Form()) << "no pause page";
    ASSERT_TRUE(IsWindowVisible(dlg.Control(id::kEdstopm)));
    RetypeEdit(dlg.Control(id::kEdstopm), L"1");
    ASSERT_TRUE(WaitUntil([&] { return dlg.Text(id::kEdstopm) == L"1"; }, 5s)) << Narrow(dlg.Text(id::kEdstopm));
    Keys(L"Return"); // the page's default button 确认
    ASSERT_TRUE(WaitUntil([&] { return dlg.Gone(); }, 10s)) << "the pause was not confirmed";
    const auto pausedAt = Clock::now();
    ASSERT_LT(SecondsOfDay(), due) << "the pause came too late for the entry";

    std::vector<DWORD> paused;
    EXPECT_TRUE(WaitUntil(
        [&] {
            paused = ScreenPixels(kIconArea);
            return DifferentPixels(paused, running) > 20;
        },
        5s))
        << "the icon did not change";

    // Nothing acts during the pause, though the entry is due.
    const bool early = WaitUntil([&] { return !box.ShutdownLog().empty(); }, 113s);
    EXPECT_FALSE(early) << "the entry acted " << SecondsSince(pausedAt) << " s after the pause began";
    EXPECT_EQ(DifferentPixels(ScreenPixels(kIconArea), paused), 0u) << "the paused icon did not stay";

    // Resumed two minutes after the pause began: the entry acts.
    ASSERT_TRUE(WaitUntil([&] { return !box.ShutdownLog().empty(); }, 25s)) << "the service did not resume";
    EXPECT_NEAR(SecondsSince(pausedAt), 122.0, 5.0);
    EXPECT_TRUE(WaitUntil([&] { return DifferentPixels(ScreenPixels(kIconArea), running) == 0; }, 5s))
        << "the running icon is not back";
    Sleep(1000);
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
    Sleep(2000);
    ASSERT_TRUE(IsWindow(wrong.hwnd));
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
