// The tray service as a user meets it: the real program in a folder of its
// own, with a settings file, driven through its notification-area icon and
// menu commands. A recording shutdown.exe beside it stands in for the
// system's shutdown tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>

#include "data/data.h"
#include "main/system_actions_win.h"
#include "main/tray_ids.h"
#include "platform/process.h"
#include "platform/text.h"
#include "support/process_helpers.h"

using namespace std::chrono_literals;
using bemo::test::Process;
using bemo::test::Quote;
using bemo::test::Sandbox;
using bemo::test::WaitUntil;

namespace {

struct TopWindow {
    HWND hwnd;
    DWORD pid;
};

std::vector<TopWindow> TopWindowsOfClass(const std::wstring& cls) {
    struct Ctx {
        const std::wstring* cls;
        std::vector<TopWindow> out;
    } ctx{&cls, {}};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(lp);
            if (bemo::test::ClassName(w) == *c->cls) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                c->out.push_back({w, pid});
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.out;
}

// Waits for a top-level window of the class in a process other than
// `notPid` (0: any), optionally with the caption.
TopWindow WaitForeignWindow(const std::wstring& cls, DWORD notPid, std::chrono::milliseconds timeout,
                            const std::wstring& caption = L"") {
    TopWindow found{nullptr, 0};
    WaitUntil(
        [&] {
            for (const TopWindow& w : TopWindowsOfClass(cls)) {
                if (w.pid != notPid && (caption.empty() || bemo::test::WindowText(w.hwnd) == caption)) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

void KillPid(DWORD pid) {
    if (HANDLE p = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
        TerminateProcess(p, 9);
        WaitForSingleObject(p, 5000);
        CloseHandle(p);
    }
}

// Ends, at the end of a test, every process that still shows a window of
// these classes (children the tray started).
struct ChildSweeper {
    ~ChildSweeper() {
        for (const wchar_t* cls : {L"Tfm_rest", L"Tfm_remind", L"TPasswordDlg"})
            for (const TopWindow& w : TopWindowsOfClass(cls)) KillPid(w.pid);
    }
};

bool AnyChildTextContains(HWND parent, const std::wstring& part) {
    struct Ctx {
        const std::wstring* part;
        bool found;
    } ctx{&part, false};
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM lp) -> BOOL {
            auto* c = reinterpret_cast<Ctx*>(lp);
            wchar_t buf[2048];
            const LRESULT n = SendMessageW(w, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(buf));
            if (n > 0 && std::wstring(buf, static_cast<size_t>(n)).find(*c->part) != std::wstring::npos)
                c->found = true;
            return !c->found;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}

// Time of day `seconds` from now as the settings file writes it (H:mm:ss).
std::string TimeFromNow(int seconds) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    int s = st.wHour * 3600 + st.wMinute * 60 + st.wSecond + seconds;
    if (s > 86399) s = 86399;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// Schedules that fall due a few seconds from now cannot cross midnight.
bool NearMidnight() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return st.wHour == 23 && st.wMinute >= 50;
}

std::string StoredPassword(const std::string& plain) {
    bemo::win::SystemAnsiCodec codec;
    bemo::DataEnv env;
    env.codec = &codec;
    bemo::TdataM data(env);
    return data.EncodePassword(plain);
}

std::string Settings(const std::string& password, const std::string& entries) {
    return "[OPT]\r\nedpwd=" + StoredPassword(password) + "\r\ntimerval=1\r\n" + entries;
}

std::string Entry(int n, const std::string& mode, const std::string& dtm1, const std::string& dtm2, int ibrmts,
                  const std::string& more = "") {
    return "[ALSET_" + std::to_string(n) + "]\r\nmode=" + mode + "\r\nbstop=0\r\ndtm1=" + dtm1 + "\r\ndtm2=" + dtm2 +
           "\r\nibrmts=" + std::to_string(ibrmts) + "\r\n" + more + "sremind=\r\nsrmpic=0\r\nsrunprg=\r\n";
}

// A sandbox with the recording shutdown tool beside the executable.
class TraySandbox : public Sandbox {
public:
    TraySandbox() {
        const std::wstring exe = bemo::test::BemoExe();
        const std::wstring recorder = exe.substr(0, exe.find_last_of(L'\\') + 1) + L"testbin\\shutdown.exe";
        if (!CopyFileW(recorder.c_str(), (Dir() + L"shutdown.exe").c_str(), FALSE))
            ADD_FAILURE() << "cannot copy the recording shutdown.exe, error " << GetLastError();
    }
    std::string ShutdownLog() const { return ReadFile(L"shutdown.log"); }
};

class Tray {
public:
    explicit Tray(const Sandbox& box) : process_(Quote(box.Exe())) {
        EXPECT_TRUE(process_.Started());
        form_ = process_.WaitWindow(bemo::tray::kFormClass, 15s, bemo::tray::kFormCaption, false);
        EXPECT_TRUE(form_) << "the tray form never appeared";
    }
    HWND Form() const { return form_; }
    DWORD Pid() const { return process_.Id(); }
    Process& Proc() { return process_; }
    void Command(unsigned id) const { PostMessageW(form_, WM_COMMAND, id, 0); }

private:
    Process process_;
    HWND form_ = nullptr;
};

// Answers the password dialog that a tray command opened.
void AnswerPassword(const Tray& tray, const std::wstring& typed) {
    const TopWindow dlg = WaitForeignWindow(L"TPasswordDlg", tray.Pid(), 15s);
    ASSERT_TRUE(dlg.hwnd) << "no password dialog";
    // The dialog is ready once it is shown with its controls.
    HWND edit = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            edit = GetDlgItem(dlg.hwnd, 101);
            return edit && IsWindowVisible(dlg.hwnd);
        },
        10s));
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    PostMessageW(dlg.hwnd, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dlg.hwnd); }, 10s));
}

void Click(int x, int y, bool right) {
    SetCursorPos(x, y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

void PressEscape() {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_ESCAPE;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// The tray's popup menu, a window of the menu class in the tray's process.
bool MenuOpen(DWORD trayPid) {
    for (const TopWindow& w : TopWindowsOfClass(L"#32768"))
        if (w.pid == trayPid && IsWindowVisible(w.hwnd)) return true;
    return false;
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
    EXPECT_EQ(bemo::test::WindowText(app), L"青禾定时");
    // No settings file yet: the load wrote the factory password.
    EXPECT_NE(box.ReadFile(L"bemo.ini").find("edpwd="), std::string::npos);
}

// Left and right click on the icon both open the menu; after the shell
// lost its icons ("TaskbarCreated") the icon is back.
TEST(TrayService, IconClicksOpenTheMenuAndTheIconReturnsAfterTheShellRestarts) {
    ChildSweeper sweeper;
    Sandbox box;
    Tray tray(box);
    ASSERT_TRUE(tray.Form());
    Sleep(500); // the icon reaches the notification area
    constexpr int kX = 1270, kY = 790;
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right click" : "left click");
        Click(kX, kY, right);
        EXPECT_TRUE(WaitUntil([&] { return MenuOpen(tray.Pid()); }, 5s)) << "no menu";
        PressEscape();
        EXPECT_TRUE(WaitUntil([&] { return !MenuOpen(tray.Pid()); }, 5s));
        Sleep(300);
    }

    // The shell forgets the icon; a click there opens nothing.
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = tray.Form();
    nid.uID = 1;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &nid));
    Sleep(300);
    Click(kX, kY, true);
    EXPECT_FALSE(WaitUntil([&] { return MenuOpen(tray.Pid()); }, 1500ms));
    // The shell announces its restart: the icon is added again.
    PostMessageW(tray.Form(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    Sleep(500);
    Click(kX, kY, true);
    EXPECT_TRUE(WaitUntil([&] { return MenuOpen(tray.Pid()); }, 5s)) << "the icon did not come back";
    PressEscape();
}

TEST(TrayService, TimedShutdownOfAPowerEntryReachesTheShutdownTool) {
    if (NearMidnight()) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    TraySandbox box;
    box.WriteFile(L"bemo.ini",
                  Settings("abc", Entry(1, "AM_POWEROFF", TimeFromNow(4), TimeFromNow(120), 0)));
    Tray tray(box);
    ASSERT_TRUE(WaitUntil([&] { return !box.ShutdownLog().empty(); }, 25s)) << "the shutdown tool never ran";
    Sleep(1500);
    // Exactly once, and exactly this line, two spaces after the tool's name.
    EXPECT_EQ(box.ShutdownLog(), "shutdown  -s -f -t 50 -c \"请尽快保存文档,关闭应用. \"\n");
    EXPECT_TRUE(tray.Proc().Running());
}

TEST(TrayService, RestEntryStartsTheRestWindowAndStartsItAgainWhenKilled) {
    if (NearMidnight()) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    TraySandbox box;
    box.WriteFile(L"bemo.ini", Settings("abc", Entry(1, "AM_Remind", TimeFromNow(4), TimeFromNow(600), 0,
                                                     "irmts=1\r\niwrmts=0\r\n")));
    Tray tray(box);
    const TopWindow first = WaitForeignWindow(L"Tfm_rest", tray.Pid(), 25s);
    ASSERT_TRUE(first.hwnd) << "no rest window";
    KillPid(first.pid);
    const DWORD killedAt = GetTickCount();
    const TopWindow second = WaitForeignWindow(L"Tfm_rest", first.pid, 30s);
    ASSERT_TRUE(second.hwnd) << "the rest window was not started again";
    // The tray waits 8 s before the next start.
    EXPECT_GE(GetTickCount() - killedAt, 7000u);
    EXPECT_NE(second.pid, tray.Pid());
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
    ASSERT_TRUE(about.hwnd) << "no about reminder";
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
        EXPECT_EQ(bemo::test::WindowText(error), L"青禾定时");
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
    box.WriteFile(L"bemo.ini", Settings("abc", ""));
    Tray tray(box);
    ASSERT_TRUE(tray.Form());

    // Cancel shutdown with the right password runs the cancel command.
    tray.Command(bemo::tray::kCancelShutdown);
    AnswerPassword(tray, L"abc");
    EXPECT_TRUE(WaitUntil([&] { return box.ShutdownLog() == "shutdown -a\n"; }, 10s)) << box.ShutdownLog();

    // Exit, the dialog killed before it answered: the tray stays.
    tray.Command(bemo::tray::kExit);
    const TopWindow dlg = WaitForeignWindow(L"TPasswordDlg", tray.Pid(), 15s);
    ASSERT_TRUE(dlg.hwnd);
    KillPid(dlg.pid);
    EXPECT_FALSE(tray.Proc().WaitExit(2s));

    // Exit with a wrong password: the reminder 密码错误-3, the tray stays.
    tray.Command(bemo::tray::kExit);
    AnswerPassword(tray, L"abd");
    const TopWindow wrong = WaitForeignWindow(L"Tfm_remind", tray.Pid(), 15s);
    ASSERT_TRUE(wrong.hwnd) << "no wrong-password reminder";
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
// rest window is open already.
TEST(TrayService, AStaleSlotAndARefusedRestWindowNeverShutDown) {
    if (NearMidnight()) GTEST_SKIP() << "the schedule would cross midnight";
    ChildSweeper sweeper;
    TraySandbox box;
    box.WriteFile(L"bemo.ini", Settings("abc", Entry(1, "AM_Remind", TimeFromNow(6), TimeFromNow(600), 0,
                                                     "irmts=1\r\niwrmts=0\r\n")));
    // A rest window that holds the guard of its mode.
    Process holder(Quote(box.Exe()) + L" rest 5 \"x\" \"0\" \"0\"");
    ASSERT_TRUE(holder.WaitWindow(L"Tfm_rest", 15s)) << "no rest window";
    Tray tray(box);
    ASSERT_TRUE(tray.Form());
    bemo::win::SharedSlot slot;
    const bemo::Outcome opened = slot.Open();
    ASSERT_TRUE(opened) << opened.error;
    slot.Write(12);
    // The tray clears the slot before it starts its rest window.
    EXPECT_TRUE(WaitUntil([&] { return slot.Read() == 0; }, 20s)) << slot.Read();
    Sleep(10000); // a retry eight seconds later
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
    box.WriteFile(L"bemo.ini", Settings("abc", Entry(1, "AM_Remind", TimeFromNow(3), TimeFromNow(600), 0,
                                                     "irmts=5\r\niwrmts=0\r\n")));
    Tray tray(box);
    ASSERT_TRUE(tray.Form());
    const TopWindow rest = WaitForeignWindow(L"Tfm_rest", tray.Pid(), 25s);
    ASSERT_TRUE(rest.hwnd) << "no rest window";
    DWORD_PTR result = 0;
    const DWORD before = GetTickCount();
    EXPECT_TRUE(SendMessageTimeoutW(tray.Form(), WM_NULL, 0, 0, SMTO_BLOCK, 1000, &result)) << "no answer";
    EXPECT_LT(GetTickCount() - before, 1000u);
    EXPECT_TRUE(SendMessageTimeoutW(tray.Form(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                                    SMTO_BLOCK, 1000, &result));
    EXPECT_TRUE(SendMessageTimeoutW(tray.Form(), WM_COMMAND, bemo::tray::kExit, 0, SMTO_BLOCK, 1000, &result));
    EXPECT_TRUE(SendMessageTimeoutW(tray.Form(), WM_CLOSE, 0, 0, SMTO_BLOCK, 1000, &result));
    EXPECT_FALSE(WaitForeignWindow(L"TPasswordDlg", tray.Pid(), 1500ms).hwnd) << "a command ran during the wait";
    EXPECT_TRUE(tray.Proc().Running());
    EXPECT_TRUE(IsWindow(tray.Form()));
    tray.Proc().Kill();
    KillPid(rest.pid);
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
