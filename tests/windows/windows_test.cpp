// The notification windows as a user meets them: the real bemo.exe under
// test shows the password dialog, the reminder and the rest window, and the
// test works them by window messages and reads the shared result slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include <tlhelp32.h>

#include "platform/process.h"
#include "platform/text.h"
#include "support/desktop.h"
#include "support/process_helpers.h"
#include "support/settings_files.h"
#include "windows/rest.h"
#include "windows/rest_hold.h"
#include "windows/rest_hook.h"

using namespace std::chrono_literals;
using bemo::test::Process;
using bemo::test::Quote;
using bemo::test::Sandbox;
using bemo::test::Slot;
using bemo::test::WaitUntil;
using bemo::test::WindowText;

namespace {

// The typed password of the test settings file: ASCII and a Chinese
// character, so the code page conversion is part of every check.
const std::wstring kSecret = L"Ab密1";

std::string Base64(const std::string& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += abc[(v >> s) & 63];
    }
    if (bytes.size() - i == 1) {
        const uint32_t v = uint8_t(bytes[i]) << 16;
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += "==";
    } else if (bytes.size() - i == 2) {
        const uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8);
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += abc[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// The stored form of a password: byte i (from 1) = (i mod 256) XOR p[i] XOR
// k, the key k appended, all in Base64.
std::string StoredForm(const std::wstring& plain, uint8_t key) {
    const std::string p = bemo::test::ToAnsi(plain);
    std::string s;
    for (size_t i = 0; i < p.size(); ++i)
        s += static_cast<char>(static_cast<uint8_t>((i + 1) % 256) ^ static_cast<uint8_t>(p[i]) ^ key);
    s += static_cast<char>(key);
    return Base64(s);
}

// A folder with bemo.exe and a settings file that holds kSecret.
class Box : public Sandbox {
public:
    Box() {
        Slot(); // held before any process under test starts
        WriteFile(L"bemo.ini", "[OPT]\r\nedpwd=" + StoredForm(kSecret, 0x5A) + "\r\n");
    }
    Process Start(const std::wstring& args) const { return Process(Quote(Exe()) + L" " + args); }
};

// Any error box the program shows is titled with the application title.
HWND ErrorBox(const Process& p) {
    for (HWND w : p.TopWindows(true))
        if (bemo::test::ClassName(w) == L"#32770" && WindowText(w) == L"青禾定时") return w;
    return nullptr;
}

bool EndsWithin(const Process& p, std::chrono::milliseconds t) { return p.WaitExit(t); }

// Stays open for a while: the process still runs after `t`.
bool StaysFor(const Process& p, std::chrono::milliseconds t) { return !p.WaitExit(t); }

HWND Child(HWND parent, int id) { return GetDlgItem(parent, id); }

RECT ScreenRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

SIZE ClientSize(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return SIZE{r.right, r.bottom};
}

// The text of a control of another process, asked from the control itself
// (an edit keeps its text to itself).
std::wstring ControlText(HWND w) {
    wchar_t buf[1024] = L"";
    DWORD_PTR n = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 5000, &n);
    return buf;
}

void SetEditText(HWND edit, const std::wstring& text) {
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void PressKey(HWND w, UINT vk) {
    PostMessageW(w, WM_KEYDOWN, vk, 1);
    PostMessageW(w, WM_KEYUP, vk, 0xC0000001);
}

void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

// ---------------------------------------------------------------------------
// Password dialog

enum class Act { Enter, OkButton, CancelButton, Esc, CaptionClose };

struct PasswordCase {
    const char* name;
    std::wstring typed;
    Act act;
    int32_t slot;
};

class PasswordDialog : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordDialog, WritesItsAnswerAndCloses) {
    const auto& c = GetParam();
    Box box;
    Slot().Write(77); // what an earlier exchange left behind
    Process p = box.Start(L"passwd aa");
    HWND dlg = p.WaitWindow(L"TPasswordDlg", 15s, L"密码确认对话窗");
    ASSERT_TRUE(dlg) << "no password dialog";
    HWND edit = Child(dlg, 101);
    ASSERT_TRUE(edit);
    SetEditText(edit, c.typed);
    switch (c.act) {
    case Act::Enter: PressKey(edit, VK_RETURN); break;
    case Act::OkButton: Click(Child(dlg, IDOK)); break;
    case Act::CancelButton: Click(Child(dlg, IDCANCEL)); break;
    case Act::Esc: PressKey(edit, VK_ESCAPE); break;
    case Act::CaptionClose: PostMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    }
    ASSERT_TRUE(EndsWithin(p, 10s)) << "the dialog stayed";
    EXPECT_EQ(Slot().Read(), c.slot);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordDialog,
    ::testing::Values(PasswordCase{"correct_enter", kSecret, Act::Enter, 3},
                      PasswordCase{"correct_ok", kSecret, Act::OkButton, 3},
                      PasswordCase{"wrong_ok", L"Ab密2", Act::OkButton, -3},
                      PasswordCase{"other_case_enter", L"ab密1", Act::Enter, -3},
                      PasswordCase{"empty_ok", L"", Act::OkButton, -3},
                      PasswordCase{"cancel", kSecret, Act::CancelButton, 4},
                      PasswordCase{"esc", kSecret, Act::Esc, 4},
                      PasswordCase{"caption_close", kSecret, Act::CaptionClose, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PasswordDialogDesign, SizeCentreAndMaskedEdit) {
    Box box;
    Process p = box.Start(L"passwd aa");
    HWND dlg = p.WaitWindow(L"TPasswordDlg", 15s, L"密码确认对话窗");
    ASSERT_TRUE(dlg);
    const SIZE cs = ClientSize(dlg);
    EXPECT_EQ(cs.cx, 299);
    EXPECT_EQ(cs.cy, 110);
    const RECT r = ScreenRect(dlg);
    EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
    EXPECT_FALSE(GetWindowLongPtrW(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST);
    HWND edit = Child(dlg, 101);
    EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0), L'*');
    EXPECT_EQ(WindowText(Child(dlg, IDOK)), L"确认");
    EXPECT_EQ(WindowText(Child(dlg, IDCANCEL)), L"取消");
}

TEST(SettingsMode, OpensTheSettingsDialogOnlyAfterTheAcceptedPassword) {
    Box box;
    {
        Process p = box.Start(L"alset 1");
        HWND dlg = p.WaitWindow(L"TPasswordDlg", 15s);
        ASSERT_TRUE(dlg);
        SetEditText(Child(dlg, 101), L"nope");
        PressKey(Child(dlg, 101), VK_RETURN);
        ASSERT_TRUE(EndsWithin(p, 10s)) << "a refused password ends the settings process";
        EXPECT_EQ(Slot().Read(), -3);
    }
    {
        Process p = box.Start(L"alset ");
        HWND dlg = p.WaitWindow(L"TPasswordDlg", 15s);
        ASSERT_TRUE(dlg);
        SetEditText(Child(dlg, 101), kSecret);
        PressKey(Child(dlg, 101), VK_RETURN);
        EXPECT_TRUE(p.WaitWindow(L"Tfm_alset", 15s)) << "no settings dialog after the accepted password";
    }
}

// ---------------------------------------------------------------------------
// Reminder

// Control ids of the reminder's design.
namespace remind_ids {
constexpr int kPanel1 = 100, kLabms = 101, kImgpic = 102, kLabel1 = 104;
}

HWND MessageLabel(HWND remind) { return Child(Child(remind, remind_ids::kPanel1), remind_ids::kLabms); }
int PictureWidth(HWND remind) {
    RECT r = ScreenRect(Child(Child(remind, remind_ids::kPanel1), remind_ids::kImgpic));
    return r.right - r.left;
}

TEST(Reminder, TextCaptionAndAutoCloseFromItsArguments) {
    Box box;
    Process p = box.Start(L"remind \"第一行\\n第二行\\n\\n第四行\" 0 提前提醒 2");
    HWND w = p.WaitWindow(L"Tfm_remind", 15s, L"提前提醒");
    ASSERT_TRUE(w) << "no reminder with the caption of argument 4";
    EXPECT_EQ(WindowText(MessageLabel(w)), L"第一行\r\n第二行\r\n\r\n第四行");
    EXPECT_EQ(PictureWidth(w), 64) << "picture \"0\": the information icon's width";
    EXPECT_TRUE(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    const SIZE cs = ClientSize(w);
    EXPECT_EQ(cs.cx, 521);
    EXPECT_EQ(cs.cy, 307);
    const RECT r = ScreenRect(w);
    EXPECT_NEAR((r.left + r.right) / 2,
                GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2,
                GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) / 2, 1);
    EXPECT_EQ(WindowText(Child(w, remind_ids::kLabel1)), L"青禾: https://bemo-timer.org/ ");
    EXPECT_TRUE(StaysFor(p, 1000ms)) << "closed before its 2 seconds";
    EXPECT_TRUE(EndsWithin(p, 5s)) << "did not close itself";
}

TEST(Reminder, ZeroSecondsClosesAtTheFirstTick) {
    Box box;
    Process p = box.Start(L"remind x 0 提前提醒 0");
    ASSERT_TRUE(p.WaitWindow(L"Tfm_remind", 15s));
    EXPECT_TRUE(EndsWithin(p, 4s));
}

TEST(Reminder, WithoutFifthArgumentItStaysUntilOkEscDoesNothing) {
    Box box;
    Process p = box.Start(L"remind \"a b\" 0");
    HWND w = p.WaitWindow(L"Tfm_remind", 15s, L"提醒");
    ASSERT_TRUE(w) << "three arguments keep the design caption";
    EXPECT_EQ(WindowText(MessageLabel(w)), L"a b");
    PressKey(w, VK_ESCAPE);
    EXPECT_TRUE(StaysFor(p, 2500ms)) << "closed without a fifth argument, or on Esc";
    PressKey(w, VK_RETURN);
    EXPECT_TRUE(EndsWithin(p, 5s)) << "Enter did not press OK";
}

TEST(Reminder, CaptionBarClosesIt) {
    Box box;
    Process p = box.Start(L"remind x 0 提醒");
    HWND w = p.WaitWindow(L"Tfm_remind", 15s);
    ASSERT_TRUE(w);
    PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(EndsWithin(p, 5s));
}

// A 24-bit bitmap file of one colour (red by default).
std::string SmallBmp(int width = 40, int height = 30, COLORREF color = RGB(0xC0, 0, 0)) {
    const int stride = (width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(stride * height);
    std::string b(54 + dataSize, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = 24;
    put32(34, dataSize);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            b[54 + y * stride + x * 3] = static_cast<char>(GetBValue(color));
            b[54 + y * stride + x * 3 + 1] = static_cast<char>(GetGValue(color));
            b[54 + y * stride + x * 3 + 2] = static_cast<char>(GetRValue(color));
        }
    return b;
}

TEST(Reminder, PictureFileOrInformationIcon) {
    Box box;
    box.WriteFile(L"pic.bmp", SmallBmp());
    {
        Process p = box.Start(L"remind 有图 " + Quote(box.Dir() + L"pic.bmp") + L" 提醒");
        HWND w = p.WaitWindow(L"Tfm_remind", 15s);
        ASSERT_TRUE(w);
        EXPECT_EQ(PictureWidth(w), 128) << "a picture file keeps the full picture width";
    }
    {
        // A picture that is not there still shows the message.
        Process p = box.Start(L"remind 没有图 " + Quote(box.Dir() + L"missing.jpg") + L" 提醒");
        HWND w = p.WaitWindow(L"Tfm_remind", 15s);
        ASSERT_TRUE(w) << "no reminder for a missing picture";
        EXPECT_EQ(WindowText(MessageLabel(w)), L"没有图");
        EXPECT_EQ(PictureWidth(w), 64) << "the information icon in its place";
        EXPECT_FALSE(ErrorBox(p));
    }
    {
        box.WriteFile(L"bad.jpg", "not a JPEG at all");
        Process p = box.Start(L"remind 坏图 " + Quote(box.Dir() + L"bad.jpg") + L" 提醒");
        HWND w = p.WaitWindow(L"Tfm_remind", 15s);
        ASSERT_TRUE(w) << "no reminder for an unreadable picture";
        EXPECT_EQ(PictureWidth(w), 64);
    }
}

// ---------------------------------------------------------------------------
// Rest window

using namespace bemo::rest_ids;

struct Rest {
    Process p;
    HWND w = nullptr;
};

Rest StartRest(const Box& box, const std::wstring& args) {
    Rest r;
    r.p = box.Start(L"rest " + args);
    r.w = r.p.WaitWindow(L"Tfm_rest", 15s, L"休息");
    return r;
}

TEST(RestWindow, ZeroMinuteBreakRefusesClosesAndEndsAfterOneTick) {
    Box box;
    Slot().Write(0);
    Rest r = StartRest(box, L"0 \"\" \"\" \"\"");
    ASSERT_TRUE(r.w);
    const auto shown = std::chrono::steady_clock::now();
    EXPECT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 5s)) << "2 is written on show";

    // Covers the whole screen, top-most, no taskbar button, no owner.
    const RECT rc = ScreenRect(r.w);
    EXPECT_EQ(rc.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(rc.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
    EXPECT_EQ(rc.right - rc.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(rc.bottom - rc.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    const LONG_PTR ex = GetWindowLongPtrW(r.w, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongPtrW(r.w, GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(GetWindow(r.w, GW_OWNER), nullptr);

    // Every close it does not start itself is refused.
    PostMessageW(r.w, WM_CLOSE, 0, 0);
    PostMessageW(r.w, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageW(r.w, WM_SYSKEYDOWN, VK_F4, 0x20000001); // Alt+F4
    DWORD_PTR answer = 1;
    ASSERT_TRUE(SendMessageTimeoutW(r.w, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(answer, 0u) << "agreed to end the session";
    EXPECT_TRUE(StaysFor(r.p, 1000ms)) << "closed by a request from outside";
    EXPECT_EQ(Slot().Read(), 2);

    // One tick (10 s) ends the break.
    ASSERT_TRUE(EndsWithin(r.p, 20s));
    const auto lasted = std::chrono::steady_clock::now() - shown;
    EXPECT_GE(lasted, 9s);
    EXPECT_EQ(Slot().Read(), 1);
}

TEST(RestWindow, HiddenHotSpotAndPassword) {
    Box box;
    box.WriteFile(L"pic.bmp", SmallBmp(40, 30));
    Rest r = StartRest(box, L"5 \"\\n多一行\" " + Quote(box.Dir() + L"pic.bmp") + L" \"\"");
    ASSERT_TRUE(r.w);
    ASSERT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 5s));
    EXPECT_EQ(WindowText(Child(r.w, kLabremind)),
              L"请放心休息,休息完毕后会启动音乐通知您\r\n在左上角图上按鼠标右键可选择关机或者休眠\r\n多一行");
    // The caller's picture 8 pixels from the bottom-right corner.
    HWND imgpic = Child(r.w, kImgpic);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const RECT r = ScreenRect(imgpic);
            return r.right - r.left > 0;
        },
        5s))
        << "no picture shown";
    const RECT pic = ScreenRect(imgpic);
    EXPECT_EQ(pic.right - pic.left, 40);
    EXPECT_EQ(pic.bottom - pic.top, 30);
    EXPECT_EQ(pic.left, GetSystemMetrics(SM_CXSCREEN) - 40 - 8);
    EXPECT_EQ(pic.top, GetSystemMetrics(SM_CYSCREEN) - 30 - 8);
    EXPECT_FALSE(IsWindowVisible(Child(r.w, kMediaPlayer1))) << "no music given";

    HWND image = Child(r.w, kImage1);
    HWND hotSpot = Child(image, kLabquit);
    HWND panel = Child(r.w, kPanpwd);
    HWND edit = Child(panel, kPassword);
    ASSERT_TRUE(hotSpot && panel && edit);
    EXPECT_TRUE(WindowText(hotSpot).empty());
    EXPECT_FALSE(IsWindowVisible(panel));

    // A wrong password only hides the panel.
    PostMessageW(hotSpot, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(hotSpot, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PostMessageW(hotSpot, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(hotSpot, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(panel) != FALSE; }, 5s)) << "the double-click showed nothing";
    SetEditText(edit, L"wrong");
    Click(Child(panel, kOKBtn));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(panel); }, 5s));
    EXPECT_TRUE(StaysFor(r.p, 500ms));
    EXPECT_EQ(Slot().Read(), 2);
    EXPECT_EQ(ControlText(edit), L"wrong") << "the typed text stays";

    // Cancel hides the panel too.
    PostMessageW(hotSpot, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(panel) != FALSE; }, 5s));
    PressKey(edit, VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(panel); }, 5s));

    // The right one, with Enter, ends the break.
    PostMessageW(hotSpot, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(panel) != FALSE; }, 5s));
    SetEditText(edit, kSecret);
    PressKey(edit, VK_RETURN);
    ASSERT_TRUE(EndsWithin(r.p, 10s));
    EXPECT_EQ(Slot().Read(), 1);
}

TEST(RestWindow, MenuItemsEndTheBreakWithTheirRequest) {
    Box box;
    struct Case {
        int item;
        int32_t slot;
    };
    for (const Case c : {Case{kN1, 11}, Case{kN2, 12}}) {
        Rest r = StartRest(box, L"5 \"\" \"\" \"\"");
        ASSERT_TRUE(r.w);
        ASSERT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 5s));
        PostMessageW(r.w, WM_COMMAND, MAKEWPARAM(kN3, 0), 0); // "关于"
        EXPECT_TRUE(StaysFor(r.p, 300ms));
        PostMessageW(r.w, WM_COMMAND, MAKEWPARAM(c.item, 0), 0);
        ASSERT_TRUE(EndsWithin(r.p, 10s));
        EXPECT_EQ(Slot().Read(), c.slot);
    }
}

TEST(RestWindow, KilledWindowLeavesTwoAndMusicShowsThePlayer) {
    Box box;
    // One second of silence, 8 kHz mono 8-bit.
    std::string wav = "RIFF....WAVEfmt ";
    auto put32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(wav, 16);
    wav += std::string("\x01\x00\x01\x00", 4);
    put32(wav, 8000);
    put32(wav, 8000);
    wav += std::string("\x01\x00\x08\x00", 4);
    wav += "data";
    put32(wav, 8000);
    wav += std::string(8000, '\x80');
    const uint32_t riff = static_cast<uint32_t>(wav.size() - 8);
    for (int i = 0; i < 4; ++i) wav[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xFF);
    box.WriteFile(L"song.wav", wav);

    Slot().Write(0);
    Rest r = StartRest(box, L"5 \"\" \"\" " + Quote(box.Dir() + L"song.wav"));
    ASSERT_TRUE(r.w);
    ASSERT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 5s));
    HWND player = Child(r.w, kMediaPlayer1);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(player) != FALSE; }, 5s)) << "no media player buttons";
    EXPECT_FALSE(ErrorBox(r.p)) << "the music file did not open";
    const RECT pr = ScreenRect(player);
    EXPECT_EQ(pr.left, 40);
    EXPECT_EQ(pr.top, 168);
    r.p.Kill();
    EXPECT_EQ(Slot().Read(), 2);
}

TEST(RestWindow, LengthThatIsNoIntegerIsReportedAndTheWindowStays) {
    Box box;
    Slot().Write(0);
    Rest r = StartRest(box, L"abc \"\" \"\" \"\"");
    ASSERT_TRUE(r.w);
    HWND box_ = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box_ = ErrorBox(r.p)) != nullptr; }, 5s)) << "no error box";
    EXPECT_EQ(Slot().Read(), 2) << "2 is written before the length is read";
    PostMessageW(box_, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(StaysFor(r.p, 500ms));
    EXPECT_TRUE(IsWindowVisible(r.w));
}

// A break that the tray starts again for the time that was left of it: 12
// seconds are a first tick after 2 s (10 left) and the end 10 s later.
TEST(RestWindow, BreakThatComesBackLastsTheSecondsLeft) {
    Box box;
    Slot().Write(0);
    Rest r = StartRest(box, L"5 \"\" \"\" \"\" 12");
    ASSERT_TRUE(r.w);
    const auto shown = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 5s));
    HWND label = Child(Child(r.w, kImage1), kLabtm);
    ASSERT_TRUE(label);
    ASSERT_TRUE(WaitUntil([&] { return ControlText(label) != L"67"; }, 5s)) << "no first tick";
    const auto firstTick = std::chrono::steady_clock::now() - shown;
    EXPECT_EQ(ControlText(label), L"10");
    EXPECT_LT(firstTick, 4s);
    EXPECT_EQ(Slot().Read(), 2);
    ASSERT_TRUE(EndsWithin(r.p, 20s));
    const auto lasted = std::chrono::steady_clock::now() - shown;
    std::printf("first tick after %lld ms, the end after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(firstTick).count()),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(lasted).count()));
    EXPECT_GE(lasted, 11s);
    EXPECT_LT(lasted, 15s);
    EXPECT_EQ(Slot().Read(), 1);
}

// ---------------------------------------------------------------------------
// Rest window: a break that cannot be dodged. Another program (the test)
// works against the running break as a user who would rather keep working.

// A window of another program on the desktop, run by a thread of the test
// with a message loop of its own: it notes the keys it receives. With
// `hook`, it also sets a low-level keyboard hook; set before the rest
// window's, that hook comes after it in the system's chain and sees exactly
// the keys the rest window lets through to the desktop.
class Witness {
public:
    struct Options {
        bool topmost = false;
        bool hook = false;
        RECT rect{200, 150, 700, 450};
    };
    explicit Witness(Options o) : o_(o) {
        std::promise<void> ready;
        auto started = ready.get_future();
        thread_ = std::thread([this, &ready] { Run(ready); });
        started.wait();
    }
    ~Witness() {
        PostThreadMessageW(tid_, WM_QUIT, 0, 0);
        thread_.join();
    }
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;

    HWND Window() const { return hwnd_; }
    // Virtual keys (downs and ups) the hook saw pass, and the window got.
    std::vector<UINT> Passed() const {
        std::lock_guard<std::mutex> lock(mu_);
        return passed_;
    }
    std::vector<UINT> Received() const {
        std::lock_guard<std::mutex> lock(mu_);
        return received_;
    }
    void Forget() {
        std::lock_guard<std::mutex> lock(mu_);
        passed_.clear();
        received_.clear();
    }
    // Brings the window to the front with the keyboard, as a click on it
    // would (the Wine desktop has no foreground lock).
    void Activate() const {
        SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(hwnd_);
    }

private:
    void Run(std::promise<void>& ready) {
        tid_ = GetCurrentThreadId();
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"BemoTestWitness";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(o_.topmost ? WS_EX_TOPMOST : 0, wc.lpszClassName, L"witness",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, o_.rect.left, o_.rect.top,
                                o_.rect.right - o_.rect.left, o_.rect.bottom - o_.rect.top, nullptr, nullptr,
                                wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        if (o_.hook) {
            hooked_ = this;
            hook_ = SetWindowsHookExW(WH_KEYBOARD_LL, HookProc, GetModuleHandleW(nullptr), 0);
        }
        ready.set_value();
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (hook_) UnhookWindowsHookEx(hook_);
        hooked_ = nullptr;
        DestroyWindow(hwnd_);
    }
    static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        auto* self = reinterpret_cast<Witness*>(GetWindowLongPtrW(w, GWLP_USERDATA));
        if (self && (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYUP)) {
            std::lock_guard<std::mutex> lock(self->mu_);
            self->received_.push_back(static_cast<UINT>(wp));
        }
        // Neither Alt+F4 nor the menu that a lone Alt opens (a modal loop
        // that would keep the thread from its end) may take the witness.
        if (msg == WM_CLOSE || msg == WM_SYSCOMMAND) return 0;
        return DefWindowProcW(w, msg, wp, lp);
    }
    static LRESULT CALLBACK HookProc(int code, WPARAM wp, LPARAM lp) {
        if (code == HC_ACTION && hooked_) {
            std::lock_guard<std::mutex> lock(hooked_->mu_);
            hooked_->passed_.push_back(reinterpret_cast<const KBDLLHOOKSTRUCT*>(lp)->vkCode);
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }

    static inline Witness* hooked_ = nullptr;
    Options o_;
    std::thread thread_;
    DWORD tid_ = 0;
    HWND hwnd_ = nullptr;
    HHOOK hook_ = nullptr;
    mutable std::mutex mu_;
    std::vector<UINT> passed_, received_;
};

DWORD ProcessOf(HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    return pid;
}

RECT VirtualScreen() {
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// Where a running break must be: shown, neither minimised nor maximised,
// over the whole desktop, top-most, no window of another program above it,
// and the keyboard with it. Empty when all holds, else what does not.
std::string PlaceFault(HWND rest) {
    if (!IsWindowVisible(rest)) return "hidden";
    if (IsIconic(rest)) return "minimised";
    if (IsZoomed(rest)) return "maximised";
    const RECT r = ScreenRect(rest), v = VirtualScreen();
    if (!EqualRect(&r, &v))
        return "at " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
               "x" + std::to_string(r.bottom - r.top);
    if (!(GetWindowLongPtrW(rest, GWL_EXSTYLE) & WS_EX_TOPMOST)) return "not top-most";
    const DWORD pid = ProcessOf(rest);
    for (HWND h = GetTopWindow(nullptr); h && h != rest; h = GetWindow(h, GW_HWNDNEXT)) {
        RECT hr{};
        if (IsWindowVisible(h) && ProcessOf(h) != pid && GetWindowRect(h, &hr) && !IsRectEmpty(&hr))
            return "below a window of class " + bemo::win::Narrow(bemo::test::ClassName(h));
    }
    HWND fg = GetForegroundWindow();
    if (!fg || ProcessOf(fg) != pid) return "without the keyboard";
    return "";
}

// Waits until the break is back in place; the time it took in `took`.
::testing::AssertionResult BackInPlace(HWND rest, std::chrono::milliseconds limit,
                                       std::chrono::milliseconds* took = nullptr) {
    const auto from = std::chrono::steady_clock::now();
    std::string fault;
    const bool ok = WaitUntil([&] { return (fault = PlaceFault(rest)).empty(); }, limit);
    if (took) *took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from);
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still " << fault << " after " << limit.count() << " ms";
}

HWND CountdownLabel(HWND rest) { return Child(Child(rest, kImage1), kLabtm); }

TEST(RestBreak, ForgedTimerMessagesNeitherShortenNorEndIt) {
    Box box;
    Slot().Write(0);
    Rest r = StartRest(box, L"5 \"\" \"\" \"\"");
    ASSERT_TRUE(r.w);
    const auto shown = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 5s));
    HWND label = CountdownLabel(r.w);
    ASSERT_TRUE(label);
    EXPECT_EQ(ControlText(label), L"67");

    // 300 posted and 300 sent, with the countdown's timer id and with
    // others.
    for (int i = 0; i < 300; ++i) PostMessageW(r.w, WM_TIMER, 1 + i % 3, 0);
    for (int i = 0; i < 300; ++i) {
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(r.w, WM_TIMER, 1 + i % 3, 0, SMTO_ABORTIFHUNG, 2000, &answer);
    }
    EXPECT_TRUE(StaysFor(r.p, 1500ms)) << "the forged ticks ended the break";
    EXPECT_EQ(Slot().Read(), 2);
    const auto flooded = std::chrono::steady_clock::now() - shown;
    ASSERT_LT(flooded, 9s) << "the machine is too slow for this check";
    EXPECT_EQ(ControlText(label), L"67") << "the label moved before 10 real seconds";

    // Real seconds still count: 10 s after the show the first tick.
    EXPECT_TRUE(WaitUntil([&] { return ControlText(label) != L"67"; }, 15s));
    EXPECT_EQ(ControlText(label), L"290");
    EXPECT_GE(std::chrono::steady_clock::now() - shown, 9s);
    EXPECT_TRUE(r.p.Running());
    EXPECT_EQ(Slot().Read(), 2);
}

TEST(RestBreak, TakesItsPlaceBackFromOtherPrograms) {
    Box box;
    Slot().Write(0);
    Rest r = StartRest(box, L"5 \"\" \"\" \"\"");
    ASSERT_TRUE(r.w);
    ASSERT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 5s));
    ASSERT_TRUE(BackInPlace(r.w, 5s)) << "at the start";

    Witness plain({});
    Witness topmost({true, false, RECT{100, 100, 900, 600}});
    const HWND w = r.w;
    struct Attack {
        const char* name;
        std::function<void()> act;
    };
    const Attack attacks[] = {
        {"ShowWindow SW_MINIMIZE", [&] { ShowWindow(w, SW_MINIMIZE); }},
        {"WM_SYSCOMMAND SC_MINIMIZE", [&] { PostMessageW(w, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
        {"ShowWindow SW_FORCEMINIMIZE", [&] { ShowWindow(w, SW_FORCEMINIMIZE); }},
        {"ShowWindow SW_HIDE", [&] { ShowWindow(w, SW_HIDE); }},
        {"ShowWindow SW_MAXIMIZE", [&] { ShowWindow(w, SW_MAXIMIZE); }},
        {"WM_SYSCOMMAND SC_MAXIMIZE", [&] { PostMessageW(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
        {"WM_SYSCOMMAND SC_MOVE", [&] { PostMessageW(w, WM_SYSCOMMAND, SC_MOVE, 0); }},
        {"SetWindowPos moved and sized", [&] { SetWindowPos(w, nullptr, 300, 200, 400, 300, SWP_NOZORDER); }},
        {"MoveWindow off the screen", [&] { MoveWindow(w, 5000, 5000, 706, 470, TRUE); }},
        {"SetWindowPos HWND_NOTOPMOST", [&] {
             SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
         }},
        {"SetWindowPos HWND_BOTTOM",
         [&] { SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
        {"another program's window takes the keyboard", [&] { plain.Activate(); }},
        {"another program's top-most window comes up without the keyboard",
         [&] {
             SetWindowPos(topmost.Window(), HWND_TOPMOST, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
         }},
        {"another program's top-most window takes the keyboard", [&] { topmost.Activate(); }},
    };
    std::chrono::milliseconds slowest{0};
    for (const Attack& a : attacks) {
        a.act();
        std::chrono::milliseconds took{};
        EXPECT_TRUE(BackInPlace(w, 1000ms, &took)) << a.name;
        slowest = std::max(slowest, took);
        // And it stays so.
        Sleep(300);
        EXPECT_EQ(PlaceFault(w), "") << a.name << ", 300 ms later";
    }
    std::printf("slowest return to place: %lld ms\n", static_cast<long long>(slowest.count()));
    EXPECT_TRUE(r.p.Running());
    EXPECT_EQ(Slot().Read(), 2);
}

// Messages that only the system sends when it destroys a window, forged by
// another program: a WM_DESTROY is ignored; a WM_NCDESTROY, after which the
// window would no longer answer, ends the process as a kill does, leaving 2
// for the tray, which starts the break again.
TEST(RestBreak, ForgedDestroyMessages) {
    Box box;
    Slot().Write(0);
    Rest r = StartRest(box, L"5 \"\" \"\" \"\"");
    ASSERT_TRUE(r.w);
    ASSERT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 5s));
    PostMessageW(r.w, WM_DESTROY, 0, 0);
    PostMessageW(r.w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(StaysFor(r.p, 1000ms)) << "a forged WM_DESTROY ended the break";
    EXPECT_TRUE(BackInPlace(r.w, 1000ms));
    PostMessageW(r.w, WM_NCDESTROY, 0, 0);
    EXPECT_TRUE(EndsWithin(r.p, 5s)) << "the process stayed without its window's form";
    EXPECT_EQ(Slot().Read(), 2);
}

// Restores the desktop's resolution when it goes out of scope.
struct ResolutionGuard {
    ~ResolutionGuard() { ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr); }
};

bool SetResolution(DWORD w, DWORD h) {
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    dm.dmPelsWidth = w;
    dm.dmPelsHeight = h;
    dm.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return ChangeDisplaySettingsExW(nullptr, &dm, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL;
}

TEST(RestBreak, CoversTheDesktopAgainWhenItsSizeChanges) {
    Box box;
    box.WriteFile(L"pic.bmp", SmallBmp(40, 30));
    Slot().Write(0);
    Rest r = StartRest(box, L"5 \"\" " + Quote(box.Dir() + L"pic.bmp") + L" \"\"");
    ASSERT_TRUE(r.w);
    ASSERT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 5s));
    ASSERT_TRUE(BackInPlace(r.w, 5s));
    const RECT before = VirtualScreen();
    HWND logo = Child(r.w, kImage1), text = Child(r.w, kLabremind), picture = Child(r.w, kImgpic);
    // The logo, the text and the caller's picture on the primary monitor.
    auto layoutFault = [&]() -> std::string {
        const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        const RECT l = ScreenRect(logo), t = ScreenRect(text), p = ScreenRect(picture);
        if (l.left != 4 || l.top != 4) return "logo at " + std::to_string(l.left) + "," + std::to_string(l.top);
        const RECT primary{0, 0, sw, sh};
        if (!EqualRect(&t, &primary)) return "text not over the primary monitor";
        if (p.left != sw - 40 - 8 || p.top != sh - 30 - 8) return "picture not at the bottom-right corner";
        return "";
    };
    // The picture is placed by the show, after the window is up.
    ASSERT_TRUE(WaitUntil([&] { return layoutFault().empty(); }, 5s)) << layoutFault();
    {
        ResolutionGuard restore;
        ASSERT_TRUE(SetResolution(1024, 768));
        ASSERT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1024);
        std::chrono::milliseconds took{};
        EXPECT_TRUE(BackInPlace(r.w, 1000ms, &took)) << "1024 x 768";
        std::printf("covered 1024 x 768 after %lld ms\n", static_cast<long long>(took.count()));
        EXPECT_TRUE(WaitUntil([&] { return layoutFault().empty(); }, 1000ms)) << layoutFault() << ", 1024 x 768";
    }
    ASSERT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), before.right - before.left);
    EXPECT_TRUE(BackInPlace(r.w, 1000ms)) << "back to the first size";
    EXPECT_TRUE(WaitUntil([&] { return layoutFault().empty(); }, 1000ms)) << layoutFault() << ", back to the first size";
    EXPECT_TRUE(r.p.Running());
    EXPECT_EQ(Slot().Read(), 2);
}

// Key input as the keyboard gives it, through the system's input queue.
void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (vk == VK_LWIN || vk == VK_RWIN || vk == VK_DOWN) in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &in, sizeof in);
}
// Presses the keys in order and lets them go in reverse order.
void Chord(const std::vector<WORD>& keys) {
    for (WORD k : keys) Key(k, false);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) Key(*it, true);
    Sleep(50);
}
void TypeUnicode(const std::wstring& text) {
    for (wchar_t ch : text) {
        INPUT in[2] = {};
        for (int i = 0; i < 2; ++i) {
            in[i].type = INPUT_KEYBOARD;
            in[i].ki.wScan = ch;
            in[i].ki.dwFlags = KEYEVENTF_UNICODE | (i ? KEYEVENTF_KEYUP : 0);
        }
        SendInput(2, in, sizeof in[0]);
    }
    Sleep(50);
}

HWND FocusIn(HWND rest) {
    GUITHREADINFO gti{};
    gti.cbSize = sizeof gti;
    GetGUIThreadInfo(GetWindowThreadProcessId(rest, nullptr), &gti);
    return gti.hwndFocus;
}

void OpenPasswordPanel(HWND rest) {
    HWND hotSpot = Child(Child(rest, kImage1), kLabquit);
    PostMessageW(hotSpot, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(hotSpot, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// Waits for `pred` while the calling thread handles its messages.
template <typename Pred>
bool PumpUntil(Pred pred, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

std::vector<DWORD> ThreadsOf(DWORD pid) {
    std::vector<DWORD> out;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE) return out;
    THREADENTRY32 te{};
    te.dwSize = sizeof te;
    for (BOOL ok = Thread32First(snap, &te); ok; ok = Thread32Next(snap, &te))
        if (te.th32OwnerProcessID == pid) out.push_back(te.th32ThreadID);
    CloseHandle(snap);
    return out;
}

bool Contains(const std::vector<UINT>& keys, UINT vk) { return std::find(keys.begin(), keys.end(), vk) != keys.end(); }

TEST(RestBreak, KeyboardHookSwallowsTheShellKeysAndThePanelWorksFromTheKeyboard) {
    Box box;
    Slot().Write(0);
    Witness witness({false, true, RECT{200, 150, 700, 450}}); // its hook before the break's
    Rest r = StartRest(box, L"5 \"\" \"\" \"\"");
    ASSERT_TRUE(r.w);
    ASSERT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 5s));
    ASSERT_TRUE(BackInPlace(r.w, 5s));

    // Another program ends every thread of the break's process but the
    // window's with a forged WM_QUIT: the hook's thread goes on.
    const DWORD windowThread = GetWindowThreadProcessId(r.w, nullptr);
    int quitPosted = 0;
    for (DWORD t : ThreadsOf(ProcessOf(r.w)))
        if (t != windowThread && PostThreadMessageW(t, WM_QUIT, 0, 0)) ++quitPosted;
    EXPECT_GE(quitPosted, 1) << "no thread of the break took the message";
    Sleep(200);

    // Each combination with the witness window in front, as if the break
    // had not taken the keyboard.
    struct Combo {
        const char* name;
        std::vector<WORD> keys;
        std::vector<UINT> kept; // what neither the desktop nor the window may see
    };
    const Combo combos[] = {
        {"Win", {VK_LWIN}, {VK_LWIN}},
        {"right Win", {VK_RWIN}, {VK_RWIN}},
        {"Win+D", {VK_LWIN, 'D'}, {VK_LWIN}},
        {"Win+M", {VK_LWIN, 'M'}, {VK_LWIN}},
        {"Win+Down", {VK_LWIN, VK_DOWN}, {VK_LWIN}},
        {"Ctrl+Esc", {VK_CONTROL, VK_ESCAPE}, {VK_ESCAPE}},
        {"Alt+Tab", {VK_MENU, VK_TAB}, {VK_TAB}},
        {"Alt+Shift+Tab", {VK_MENU, VK_SHIFT, VK_TAB}, {VK_TAB}},
        {"Alt+Esc", {VK_MENU, VK_ESCAPE}, {VK_ESCAPE}},
        {"Alt+F4", {VK_MENU, VK_F4}, {VK_F4}},
    };
    witness.Forget();
    for (const Combo& c : combos) {
        witness.Activate();
        Chord(c.keys);
    }
    Chord({'Q'}); // a plain key: it must pass
    ASSERT_TRUE(WaitUntil([&] { return Contains(witness.Passed(), 'Q'); }, 5s))
        << "the test's hook sees nothing: the check below would prove nothing";
    const auto passed = witness.Passed(), received = witness.Received();

    for (const Combo& c : combos)
        for (UINT vk : c.kept) {
            EXPECT_FALSE(Contains(passed, vk)) << c.name << ": the desktop saw key " << vk;
            EXPECT_FALSE(Contains(received, vk)) << c.name << ": the window behind got key " << vk;
        }
    EXPECT_TRUE(Contains(passed, VK_MENU) || Contains(passed, VK_LMENU)) << "Alt alone passes";
    EXPECT_TRUE(BackInPlace(r.w, 1000ms)) << "after the keys";
    EXPECT_TRUE(r.p.Running());

    // The password panel from the keyboard: typing reaches the edit, Tab
    // moves between the edit and the buttons, Enter is OK and Esc Cancel
    // wherever the focus is.
    HWND panel = Child(r.w, kPanpwd);
    HWND edit = Child(panel, kPassword), ok = Child(panel, kOKBtn), cancel = Child(panel, kCancelBtn);
    auto focusOn = [&](HWND want) { return WaitUntil([&] { return FocusIn(r.w) == want; }, 2s); };
    OpenPasswordPanel(r.w);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(panel) != FALSE; }, 5s));
    ASSERT_TRUE(focusOn(edit)) << "the edit has no focus";
    Chord({'X'});
    Chord({'1'});
    EXPECT_TRUE(WaitUntil([&] { return ControlText(edit) == L"x1"; }, 2s)) << "typing did not reach the edit";
    Chord({VK_TAB});
    EXPECT_TRUE(focusOn(ok)) << "Tab from the edit";
    Chord({VK_TAB});
    EXPECT_TRUE(focusOn(cancel)) << "Tab from OK";
    Chord({VK_TAB});
    EXPECT_TRUE(focusOn(edit)) << "Tab from Cancel";
    Chord({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(focusOn(cancel)) << "Shift+Tab from the edit";
    Chord({VK_RETURN}); // on Cancel: OK with the wrong password
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(panel); }, 2s)) << "Enter on Cancel";
    EXPECT_TRUE(StaysFor(r.p, 500ms));
    EXPECT_EQ(Slot().Read(), 2);

    OpenPasswordPanel(r.w);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(panel) != FALSE; }, 5s));
    ASSERT_TRUE(focusOn(edit));
    Chord({VK_TAB});
    ASSERT_TRUE(focusOn(ok));
    Chord({VK_ESCAPE}); // on OK: Cancel
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(panel); }, 2s)) << "Esc on OK";
    EXPECT_TRUE(StaysFor(r.p, 500ms));
    EXPECT_EQ(Slot().Read(), 2);

    OpenPasswordPanel(r.w);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(panel) != FALSE; }, 5s));
    ASSERT_TRUE(focusOn(edit));
    TypeUnicode(kSecret); // replaces the selected text
    EXPECT_TRUE(WaitUntil([&] { return ControlText(edit) == kSecret; }, 2s));
    Chord({VK_TAB});
    Chord({VK_TAB});
    ASSERT_TRUE(focusOn(cancel));
    Chord({VK_RETURN});
    ASSERT_TRUE(EndsWithin(r.p, 10s)) << "the right password with Enter on Cancel";
    EXPECT_EQ(Slot().Read(), 1);
}

// The break's hook lives on a thread of its own, so the keys stay kept
// while the window's thread is busy (opening the music, decoding a picture)
// for longer than the system waits for a hook. Here the thread that started
// the hook sleeps while the keys come: longer than Wine waits (2 s) and
// across several renewals of the hook.
TEST(RestBreak, HookThreadKeepsTheKeysWhileItsStarterIsBusy) {
    Witness witness({false, true, RECT{200, 150, 700, 450}}); // its hook before the break's
    bemo::BreakKeyboardHook hook(GetModuleHandleW(nullptr));
    ASSERT_TRUE(hook.Start());
    witness.Activate();
    witness.Forget();
    std::thread keys([] {
        for (int i = 0; i < 4; ++i) {
            Chord({VK_LWIN});
            Chord({VK_MENU, VK_F4});
            Sleep(700);
        }
        Chord({'Q'});
    });
    Sleep(3500); // busy
    // Back at its messages, as a window's thread would be.
    const bool seen = PumpUntil([&] { return Contains(witness.Passed(), 'Q'); }, 10s);
    keys.join();
    ASSERT_TRUE(seen) << "the test's hook sees nothing: the check below would prove nothing";
    for (UINT vk : {UINT{VK_LWIN}, UINT{VK_F4}}) {
        EXPECT_FALSE(Contains(witness.Passed(), vk)) << "the desktop saw key " << vk;
        EXPECT_FALSE(Contains(witness.Received(), vk)) << "the window behind got key " << vk;
    }

    // Once the hook's thread ends, the keys pass again.
    hook.Stop();
    EXPECT_FALSE(hook.Running());
    witness.Activate();
    Chord({VK_MENU, VK_F4});
    EXPECT_TRUE(WaitUntil([&] { return Contains(witness.Passed(), VK_F4); }, 5s)) << "the hook outlived Stop";
}

// The break on the user's virtual desktops. Wine has none, so a window of
// the test is held as the break holds its own, with desktops that the test
// plays: the user goes to another desktop, and the shell takes the move
// there or refuses it. A window that is shown goes to the user's desktop,
// as the shell does it.
class DesktopsOfTheTest final : public bemo::VirtualDesktops {
public:
    bool OnUsersDesktop() override { return here; }
    bool MoveToUsersDesktop() override {
        ++moves;
        if (moveWorks) here = true;
        return moveWorks;
    }
    bool here = true;
    bool moveWorks = true;
    int moves = 0;
};

class SystemTickClock final : public bemo::RestClock {
public:
    int64_t NowMs() const override { return static_cast<int64_t>(GetTickCount64()); }
};

class HeldWindow final : public bemo::ui::Window {
public:
    explicit HeldWindow(DesktopsOfTheTest& desktops)
        : desktops_(desktops), hold_(*this, GetModuleHandleW(nullptr), desktops, clock_, [](const RECT&) {}) {}
    bool Make() {
        bemo::ui::FormDesign form;
        form.className = L"BemoTestHeldWindow";
        form.style = WS_POPUP;
        form.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
        form.x = form.y = 0;
        form.clientW = form.clientH = 100;
        form.fit = false;
        return Create(GetModuleHandleW(nullptr), form);
    }
    void Start() {
        hold_.Begin();
        ShowWindow(Handle(), SW_SHOWNORMAL);
        hold_.TakeKeyboard();
        hold_.Watch();
    }
    int hides = 0;

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        LRESULT held = 0;
        if (hold_.HandleMessage(msg, wp, lp, held)) return held;
        if (msg == WM_SHOWWINDOW) {
            if (wp)
                desktops_.here = true;
            else
                ++hides;
        }
        if (msg == WM_DESTROY) {
            hold_.End();
            hold_.Release();
        }
        return Default(msg, wp, lp);
    }

    DesktopsOfTheTest& desktops_;
    SystemTickClock clock_;
    bemo::BreakHold hold_;
};

void PumpFor(std::chrono::milliseconds t) { PumpUntil([] { return false; }, t); }

TEST(RestBreak, FollowsTheUserToAnotherVirtualDesktop) {
    DesktopsOfTheTest desktops;
    auto held = bemo::ui::MakeWindow<HeldWindow>(desktops);
    ASSERT_TRUE(held->Make());
    held->Start();
    HWND w = held->Handle();
    std::string fault;
    ASSERT_TRUE(PumpUntil([&] { return (fault = PlaceFault(w)).empty(); }, 2s)) << fault;

    PumpFor(600ms);
    EXPECT_EQ(desktops.moves, 0) << "moved while on the user's desktop";
    EXPECT_EQ(held->hides, 0);

    // The user goes to another desktop: the window is moved there.
    desktops.here = false;
    EXPECT_TRUE(PumpUntil([&] { return desktops.here; }, 1s)) << "still away after a second";
    EXPECT_EQ(desktops.moves, 1);
    EXPECT_EQ(held->hides, 0) << "shown again though the move worked";

    // Again, and the shell refuses the move: the window is hidden and shown
    // again, once, and holds its place.
    desktops.moveWorks = false;
    desktops.here = false;
    EXPECT_TRUE(PumpUntil([&] { return desktops.here; }, 1s)) << "still away after a second";
    EXPECT_EQ(held->hides, 1);
    EXPECT_TRUE(PumpUntil([&] { return (fault = PlaceFault(w)).empty(); }, 1s)) << fault;
    PumpFor(600ms);
    EXPECT_EQ(held->hides, 1) << "shown again while on the user's desktop";
    EXPECT_TRUE(PlaceFault(w).empty()) << PlaceFault(w);
}

TEST(RestBreak, LargePictureLiesUnderThePanelAndTheLogo) {
    Box box;
    const COLORREF kPictureColor = RGB(0x12, 0x9A, 0xE4);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    const int pw = sw - 80, ph = sh - 40; // over nearly everything
    box.WriteFile(L"big.bmp", SmallBmp(pw, ph, kPictureColor));
    Slot().Write(0);
    Rest r = StartRest(box, L"5 \"\" " + Quote(box.Dir() + L"big.bmp") + L" \"\"");
    ASSERT_TRUE(r.w);
    ASSERT_TRUE(WaitUntil([] { return Slot().Read() == 2; }, 5s));
    HWND picture = Child(r.w, kImgpic), panel = Child(r.w, kPanpwd), logo = Child(r.w, kImage1);
    ASSERT_TRUE(WaitUntil([&] { return ScreenRect(picture).right - ScreenRect(picture).left == pw; }, 5s));
    OpenPasswordPanel(r.w);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(panel) != FALSE; }, 5s));

    const DWORD pixel = (GetRValue(kPictureColor) << 16) | (GetGValue(kPictureColor) << 8) | GetBValue(kPictureColor);
    auto pictureShare = [&](const RECT& area) {
        const auto px = bemo::test::ScreenPixels(area);
        return static_cast<double>(std::count(px.begin(), px.end(), pixel)) / static_cast<double>(px.size());
    };
    // The picture overlaps both; neither shows a pixel of it.
    RECT panelRect = ScreenRect(panel), logoRect = ScreenRect(logo), pictureRect = ScreenRect(picture), overlap{};
    ASSERT_TRUE(IntersectRect(&overlap, &panelRect, &pictureRect));
    ASSERT_TRUE(IntersectRect(&overlap, &logoRect, &pictureRect));
    ASSERT_TRUE(WaitUntil([&] { return pictureShare(RECT{sw - 200, sh - 200, sw - 100, sh - 100}) > 0.99; }, 5s))
        << "the picture is not drawn where it lies alone";
    EXPECT_TRUE(WaitUntil([&] { return pictureShare(panelRect) == 0.0; }, 2s))
        << "the picture covers " << pictureShare(panelRect) * 100 << " % of the password panel";
    EXPECT_EQ(pictureShare(logoRect), 0.0) << "the picture covers part of the logo";
    // Typing still reaches the panel's edit.
    ASSERT_TRUE(WaitUntil([&] { return FocusIn(r.w) == Child(panel, kPassword); }, 2s));
    Chord({'Z'});
    EXPECT_TRUE(WaitUntil([&] { return ControlText(Child(panel, kPassword)) == L"z"; }, 2s));
}

} // namespace
