// The notification windows as a user meets them: the real bemo.exe under
// test shows the password dialog, the reminder and the rest window, and the
// test works them by window messages and reads the shared result slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/process_helpers.h"
#include "windows/rest.h"

using namespace std::chrono_literals;
using bemo::test::Process;
using bemo::test::Quote;
using bemo::test::Sandbox;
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

std::string Ansi(const std::wstring& w) {
    const int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.c_str(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// The stored form of a password: byte i (from 1) = (i mod 256) XOR p[i] XOR
// k, the key k appended, all in Base64.
std::string StoredForm(const std::wstring& plain, uint8_t key) {
    const std::string p = Ansi(plain);
    std::string s;
    for (size_t i = 0; i < p.size(); ++i)
        s += static_cast<char>(static_cast<uint8_t>((i + 1) % 256) ^ static_cast<uint8_t>(p[i]) ^ key);
    s += static_cast<char>(key);
    return Base64(s);
}

// The test keeps the slot's block for its whole run, so values written by
// the processes under test stay readable after they ended.
bemo::win::SharedSlot& Slot() {
    static bemo::win::SharedSlot slot;
    static bool open = [] { return slot.Open().ok; }();
    EXPECT_TRUE(open);
    return slot;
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
    SendMessageW(w, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf));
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

// A 40 x 30 24-bit bitmap file.
std::string SmallBmp(int width = 40, int height = 30) {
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
        for (int x = 0; x < width; ++x) b[54 + y * stride + x * 3 + 2] = static_cast<char>(0xC0); // red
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

} // namespace
