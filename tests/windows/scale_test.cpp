// Every window of the program on displays of every common scale and size.
//
// One table of cases, each a display scale (LogPixels) and a desktop size.
// For each case the test sets the scale for new processes and starts a copy
// of itself on a Wine desktop of that size of its own (a new desktop comes
// with the size its registry entry gives, so no wineserver restart is
// needed); that copy runs the InDesktop tests there, against the real
// bemo.exe, and its exit code is the case's verdict. The screen's pixels
// are read only at the desktop's top-left corner (the rest window's clock),
// which lies on the X screen of the tests whatever the desktop's size.
//
// With BEMO_SCREENSHOTS set to a (Unix) folder, the cases at 100 % on
// 1280 x 800 and at 150 % on 1920 x 1080 also save a picture of every
// window there (scripts/screenshots).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alset/alset_ids.h"
#include "support/desktop.h"
#include "support/process_helpers.h"
#include "support/settings_dialog.h"
#include "ui/layout.h"
#include "windows/rest.h"

using namespace std::chrono_literals;
using bemo::test::Process;
using bemo::test::Quote;
using bemo::test::Remote;
using bemo::test::Sandbox;
using bemo::test::WaitUntil;
using bemo::test::WindowText;
namespace id = bemo::alset_ids;

namespace {

struct DisplayCase {
    unsigned dpi;
    int width, height;
};

// 100 % as the reference, 125, 150 and 200 % on three desktop sizes,
// 1280 x 800 at 150 % (where the settings dialog must give way), and 175 %.
constexpr DisplayCase kCases[] = {
    {96, 1280, 800},   {120, 1366, 768}, {120, 1920, 1080}, {120, 2560, 1440},
    {144, 1280, 800},  {144, 1366, 768}, {144, 1920, 1080}, {144, 2560, 1440},
    {168, 1920, 1080}, {192, 1366, 768}, {192, 1920, 1080}, {192, 2560, 1440},
};

std::string CaseName(const DisplayCase& c) {
    return std::to_string(c.dpi) + "dpi_" + std::to_string(c.width) + "x" + std::to_string(c.height);
}

std::wstring Widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

int S(int designPx, unsigned dpi) { return bemo::ui::ScaleToDpi(designPx, dpi); }

// ---------------------------------------------------------------------------
// The driver: one case after another, each on a desktop of its own.

// A registry value of the current user, put back as it was at the end.
class SavedValue {
public:
    SavedValue(const wchar_t* key, const wchar_t* name) : key_(key), name_(name) {
        DWORD size = sizeof data_;
        had_ = RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, &type_, data_, &size) == ERROR_SUCCESS;
        size_ = size;
    }
    ~SavedValue() {
        if (had_)
            RegSetKeyValueW(HKEY_CURRENT_USER, key_, name_, type_, data_, size_);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, key_, name_);
    }
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

private:
    const wchar_t* key_;
    const wchar_t* name_;
    bool had_ = false;
    DWORD type_ = 0;
    DWORD size_ = 0;
    BYTE data_[512] = {};
};

bool DesktopExists(const std::wstring& name) {
    HDESK d = OpenDesktopW(name.c_str(), 0, FALSE, DESKTOP_READOBJECTS);
    if (d) CloseDesktop(d);
    return d != nullptr;
}

HANDLE Inheritable(DWORD stdHandle) {
    HANDLE dup = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetStdHandle(stdHandle), GetCurrentProcess(), &dup, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    return dup;
}

class DisplayScale : public ::testing::TestWithParam<size_t> {};

TEST_P(DisplayScale, EveryWindowFitsItsScreenAndIsDrawnAtScale) {
    const DisplayCase& c = kCases[GetParam()];
    const std::wstring desktop = L"bemo-" + Widen(CaseName(c));
    constexpr wchar_t kDesktops[] = L"Software\\Wine\\Explorer\\Desktops";
    SavedValue logPixels(L"Control Panel\\Desktop", L"LogPixels");
    SavedValue size(kDesktops, desktop.c_str());
    const DWORD dpi = c.dpi;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi, sizeof dpi),
              ERROR_SUCCESS);
    const std::wstring geometry = std::to_wstring(c.width) + L"x" + std::to_wstring(c.height);
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kDesktops, desktop.c_str(), REG_SZ, geometry.c_str(),
                              static_cast<DWORD>((geometry.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    ASSERT_FALSE(DesktopExists(desktop)) << "a desktop of an earlier run is still there";

    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = Quote(self) + L" " + Quote(bemo::test::BemoExe()) + L" --gtest_filter=InDesktop.*";
    SetEnvironmentVariableW(L"BEMO_DISPLAY_CASE", std::to_wstring(GetParam()).c_str());
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.lpDesktop = const_cast<wchar_t*>(desktop.c_str());
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = Inheritable(STD_INPUT_HANDLE);
    si.hStdOutput = Inheritable(STD_OUTPUT_HANDLE);
    si.hStdError = Inheritable(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableW(L"BEMO_DISPLAY_CASE", nullptr);
    for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
        if (h) CloseHandle(h);
    ASSERT_TRUE(started) << "cannot start the case, error " << GetLastError();
    const bool ended = WaitForSingleObject(pi.hProcess, 240000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(pi.hProcess, 99);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_TRUE(ended) << "the case did not end";
    EXPECT_EQ(code, 0u) << "checks failed at " << CaseName(c) << " (their output is above)";
    // The desktop goes when its last process has ended; its window would
    // otherwise lie over the screen of the tests that follow.
    EXPECT_TRUE(WaitUntil([&] { return !DesktopExists(desktop); }, 15s)) << "the case's desktop stayed";
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayScale, ::testing::Range<size_t>(0, std::size(kCases)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return CaseName(kCases[info.param]); });

// ---------------------------------------------------------------------------
// Inside a case's desktop.

const DisplayCase* CurrentCase() {
    const char* v = std::getenv("BEMO_DISPLAY_CASE");
    if (!v) return nullptr;
    const size_t i = static_cast<size_t>(std::atoi(v));
    return i < std::size(kCases) ? &kCases[i] : nullptr;
}

// The folder for pictures of the windows, or empty: only the two cases the
// README shows take them.
std::wstring ScreenshotFolder(const DisplayCase& c) {
    const char* dir = std::getenv("BEMO_SCREENSHOTS");
    if (!dir || !*dir) return {};
    const bool wanted = (c.dpi == 96 && c.width == 1280) || (c.dpi == 144 && c.width == 1920);
    return wanted ? Widen(dir) : std::wstring();
}

RECT WindowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

SIZE ClientSize(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return SIZE{r.right, r.bottom};
}

RECT ClientOnScreen(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Show(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

std::string Describe(HWND w) {
    std::string out = "control " + std::to_string(GetDlgCtrlID(w)) + " (";
    for (wchar_t ch : bemo::test::ClassName(w)) out += static_cast<char>(ch);
    return out + ")";
}

RECT WorkArea(HWND w) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &mi);
    return mi.rcWork;
}

void ExpectInWorkArea(HWND w, const char* what) {
    EXPECT_TRUE(Inside(WindowRect(w), WorkArea(w)))
        << what << " at " << Show(WindowRect(w)) << " leaves the work area " << Show(WorkArea(w));
}

// Every visible control lies inside the client area of its parent, and so,
// level by level, inside its window. The parts of the system's controls
// (a list's header, a time editor's arrows) are those controls' own.
void ExpectControlsInside(HWND parent, const char* what) {
    const RECT area = ClientOnScreen(parent);
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c)) continue;
        EXPECT_TRUE(Inside(WindowRect(c), area))
            << what << ": " << Describe(c) << " at " << Show(WindowRect(c)) << " outside its parent " << Show(area);
        const std::wstring cls = bemo::test::ClassName(c);
        if (cls == L"BemoPanel" || cls == L"BemoPicture") ExpectControlsInside(c, what);
    }
}

HWND Focus(HWND anyOfThread) {
    GUITHREADINFO gi{};
    gi.cbSize = sizeof gi;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(anyOfThread, nullptr), &gi)) return nullptr;
    return gi.hwndFocus;
}

// The window is moved to a monitor of `dpi`, as Windows tells it, with the
// rectangle Windows would suggest: the same place, the size in proportion.
void SendDpiChanged(const Process& p, HWND w, unsigned fromDpi, unsigned dpi) {
    Remote mem(p.Id(), 64);
    ASSERT_TRUE(mem.Ok());
    RECT r = WindowRect(w);
    r.right = r.left + MulDiv(r.right - r.left, static_cast<int>(dpi), static_cast<int>(fromDpi));
    r.bottom = r.top + MulDiv(r.bottom - r.top, static_cast<int>(dpi), static_cast<int>(fromDpi));
    mem.Write(0, &r, sizeof r);
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutW(w, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                                    reinterpret_cast<LPARAM>(mem.At(0)), SMTO_ABORTIFHUNG, 10000, &ignored));
}

// What the caption and borders of the window add at `dpi`, as the system
// tells a program that asks.
bemo::ui::Extent FrameAt(HWND w, unsigned dpi) {
    using Adjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjust = reinterpret_cast<Adjust>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    RECT r{0, 0, 0, 0};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE));
    const DWORD ex = static_cast<DWORD>(GetWindowLongPtrW(w, GWL_EXSTYLE));
    if (adjust)
        adjust(&r, style, FALSE, ex, dpi);
    else
        AdjustWindowRectEx(&r, style, FALSE, ex);
    return {r.right - r.left, r.bottom - r.top};
}

// The client size a window of this design gets at `dpi` on its monitor.
SIZE ExpectedClient(HWND w, int designW, int designH, int give, unsigned dpi) {
    const bemo::ui::Extent frame = FrameAt(w, dpi);
    const RECT work = WorkArea(w);
    const bemo::ui::ClientFit fit = bemo::ui::FitClient(
        {designW, designH}, give, dpi, frame, {work.right - work.left, work.bottom - work.top});
    return SIZE{fit.width, fit.height};
}

void Screenshot(const std::wstring& folder, const std::wstring& name, RECT r) {
    if (folder.empty()) return;
    const std::wstring crop = std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) + L"+" +
                              std::to_wstring(r.left) + L"+" + std::to_wstring(r.top);
    Sleep(300); // the last paint reaches the X server
    bemo::test::RunUnixCommand(L"/usr/bin/import -window root -crop " + crop + L" '" + folder + L"/" + name + L"'");
}

std::wstring ShotName(const DisplayCase& c, const std::wstring& base) {
    return base + (c.dpi == 96 ? L"" : L"-" + std::to_wstring(c.dpi * 100 / 96)) + L".png";
}

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// A 40 x 30 red 24-bit bitmap file.
std::string SmallBmp() {
    const int width = 40, height = 30, stride = (width * 3 + 3) & ~3;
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
    put32(18, width);
    put32(22, height);
    b[26] = 1;
    b[28] = 24;
    put32(34, dataSize);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b[54 + y * stride + x * 3 + 2] = static_cast<char>(0xC0);
    return b;
}

std::string Ansi(const std::wstring& w) {
    const int n = WideCharToMultiByte(936, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(936, 0, w.c_str(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

class InDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        c_ = CurrentCase();
        if (!c_) GTEST_SKIP() << "runs on the desktop of a display case (DisplayScale)";
        SCOPED_TRACE(CaseName(*c_));
        // The case's desktop and scale are in effect.
        ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), c_->width);
        ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), c_->height);
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        ASSERT_EQ(dpi, static_cast<int>(c_->dpi));
        shots_ = ScreenshotFolder(*c_);
    }
    void TearDown() override {
        // No window of a failed check is left for the next one.
        bemo::test::ChildSweeper sweep;
    }
    int Scale(int designPx) const { return S(designPx, c_->dpi); }

    const DisplayCase* c_ = nullptr;
    std::wstring shots_;
};

// ---------------------------------------------------------------------------
// Reminder: the design at scale with the information icon drawn for it, and
// the same again after a move to a monitor of another scale.

namespace remind_ids {
constexpr int kPanel1 = 100, kImgpic = 102;
}

TEST_F(InDesktop, ReminderAtScaleAndAfterAMoveToAnotherScale) {
    Sandbox box;
    box.WriteFile(L"bemo.ini", "[OPT]\r\n");
    Process p(Quote(box.Exe()) + L" remind \"第一行\\n第二行\" 0 提醒");
    HWND w = p.WaitWindow(L"Tfm_remind", 15s);
    ASSERT_TRUE(w);
    auto check = [&](unsigned dpi, const char* when) {
        SCOPED_TRACE(when);
        const SIZE cs = ClientSize(w);
        const SIZE want = ExpectedClient(w, 521, 307, 0, dpi);
        EXPECT_EQ(cs.cx, want.cx);
        EXPECT_EQ(cs.cy, want.cy);
        ExpectInWorkArea(w, "the reminder");
        ExpectControlsInside(w, "the reminder");
        const RECT icon = WindowRect(GetDlgItem(GetDlgItem(w, remind_ids::kPanel1), remind_ids::kImgpic));
        EXPECT_EQ(icon.right - icon.left, S(64, dpi)) << "the information icon's width";
    };
    check(c_->dpi, "shown");
    Screenshot(shots_, ShotName(*c_, L"remind"), WindowRect(w));
    const unsigned other = c_->dpi == 96 ? 144 : 96;
    SendDpiChanged(p, w, c_->dpi, other);
    check(other, "moved to another scale");
    SendDpiChanged(p, w, other, c_->dpi);
    check(c_->dpi, "moved back");
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(p.WaitExit(10s));
}

// ---------------------------------------------------------------------------
// Password dialog: at scale, in front with the keyboard, with a taskbar
// button.

TEST_F(InDesktop, PasswordDialogAtScaleInFrontWithATaskbarButton) {
    Sandbox box;
    box.WriteFile(L"bemo.ini", "[OPT]\r\n");
    Process p(Quote(box.Exe()) + L" passwd aa");
    HWND w = p.WaitWindow(L"TPasswordDlg", 15s, L"密码确认对话窗");
    ASSERT_TRUE(w);
    const SIZE cs = ClientSize(w);
    EXPECT_EQ(cs.cx, Scale(299));
    EXPECT_EQ(cs.cy, Scale(110));
    ExpectInWorkArea(w, "the password dialog");
    ExpectControlsInside(w, "the password dialog");
    EXPECT_TRUE(GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_APPWINDOW) << "no taskbar button";
    HWND edit = GetDlgItem(w, 101);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == w && Focus(w) == edit; }, 5s))
        << "not in front with the keyboard in the password field";
    Screenshot(shots_, ShotName(*c_, L"password"), WindowRect(w));
    PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(p.WaitExit(10s));
}

// ---------------------------------------------------------------------------
// Rest window: the clock drawn at scale, measured on the screen's pixels,
// with the countdown on its face; the caller's picture at scale.

constexpr COLORREF kFace = RGB(253, 252, 246);

bool NearColour(DWORD px, COLORREF c, int tolerance) {
    const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    return std::abs(r - GetRValue(c)) + std::abs(g - GetGValue(c)) + std::abs(b - GetBValue(c)) <= tolerance;
}

TEST_F(InDesktop, RestWindowDrawsTheClockAtScaleWithTheCountdownOnItsFace) {
    using namespace bemo::rest_ids;
    Sandbox box;
    box.WriteFile(L"bemo.ini", "[OPT]\r\n");
    box.WriteFile(L"pic.bmp", SmallBmp());
    Process p(Quote(box.Exe()) + L" rest 5 \"\" " + Quote(box.Dir() + L"pic.bmp") + L" \"\"");
    HWND w = p.WaitWindow(L"Tfm_rest", 15s);
    ASSERT_TRUE(w);
    HWND image = GetDlgItem(w, kImage1);
    HWND count = GetDlgItem(image, kLabtm);
    ASSERT_TRUE(image && count);
    const RECT ir = WindowRect(image);
    EXPECT_EQ(ir.right - ir.left, Scale(148));
    EXPECT_EQ(ir.bottom - ir.top, Scale(160));
    ExpectControlsInside(w, "the rest window");

    // The clock's face, found on the screen: the light pixels of its colour.
    // Drawn for 100 %, its light inside is 109 or 110 pixels across (112
    // less the ring at its edge) with its centre at (74, 90) of the picture.
    // The screen is read until it shows that at scale (a window may be
    // caught halfway through its first paint), or for 5 seconds.
    const double s = c_->dpi / 96.0;
    const int tolerance = 3;
    RECT face{};
    auto faceAtScale = [&] {
        return std::abs(face.right - face.left - 109.5 * s) <= tolerance &&
               std::abs(face.bottom - face.top - 109.5 * s) <= tolerance &&
               std::abs((face.left + face.right) / 2.0 - 74 * s) <= tolerance &&
               std::abs((face.top + face.bottom) / 2.0 - 90 * s) <= tolerance;
    };
    WaitUntil(
        [&] {
            const std::vector<DWORD> px = bemo::test::ScreenPixels(ir);
            const int width = ir.right - ir.left;
            face = RECT{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            for (size_t i = 0; i < px.size(); ++i) {
                if (!NearColour(px[i], kFace, 24)) continue;
                const int x = static_cast<int>(i % static_cast<size_t>(width)), y = static_cast<int>(i / width);
                face = RECT{std::min<LONG>(face.left, x), std::min<LONG>(face.top, y),
                            std::max<LONG>(face.right, x + 1), std::max<LONG>(face.bottom, y + 1)};
            }
            return faceAtScale();
        },
        5s);
    ASSERT_GT(face.right, face.left) << "no clock face on the screen";
    EXPECT_NEAR(face.right - face.left, 109.5 * s, tolerance) << "face " << Show(face);
    EXPECT_NEAR(face.bottom - face.top, 109.5 * s, tolerance) << "face " << Show(face);
    EXPECT_NEAR((face.left + face.right) / 2.0, 74 * s, tolerance);
    EXPECT_NEAR((face.top + face.bottom) / 2.0, 90 * s, tolerance);

    // The countdown's dark digits all lie on the face.
    const RECT cr = WindowRect(count);
    const double cx = ir.left + (face.left + face.right) / 2.0, cy = ir.top + (face.top + face.bottom) / 2.0;
    const double radius = (face.right - face.left) / 2.0;
    int dark = 0, off = 0;
    WaitUntil(
        [&] {
            const std::vector<DWORD> digits = bemo::test::ScreenPixels(cr);
            const size_t width = static_cast<size_t>(cr.right - cr.left);
            dark = off = 0;
            for (size_t i = 0; i < digits.size(); ++i) {
                const DWORD px = digits[i];
                if (((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF) > 150) continue;
                ++dark;
                const double x = cr.left + static_cast<double>(i % width) + 0.5;
                const double y = cr.top + static_cast<double>(i / width) + 0.5;
                if (std::hypot(x - cx, y - cy) > radius) ++off;
            }
            return dark > 20 && off == 0;
        },
        5s);
    EXPECT_GT(dark, 20) << "no countdown drawn";
    EXPECT_EQ(off, 0) << off << " of the countdown's " << dark << " dark pixels lie off the face";

    // The caller's 40 x 30 picture at scale, 8 design pixels from the
    // screen's bottom-right corner.
    HWND pic = GetDlgItem(w, kImgpic);
    ASSERT_TRUE(WaitUntil([&] { return WindowRect(pic).right > WindowRect(pic).left; }, 5s));
    const RECT pr = WindowRect(pic);
    EXPECT_EQ(pr.right - pr.left, Scale(40));
    EXPECT_EQ(pr.bottom - pr.top, Scale(30));
    EXPECT_EQ(pr.right, c_->width - Scale(8));
    EXPECT_EQ(pr.bottom, c_->height - Scale(8));
    Screenshot(shots_, ShotName(*c_, L"rest"), WindowRect(w));

    // Told that its DPI changed (it spans monitors of other scales), the
    // window keeps covering the screen rather than take the place Windows
    // suggests, and lays its controls out for the primary monitor, whose
    // scale this desktop keeps.
    const RECT cover = WindowRect(w);
    SendDpiChanged(p, w, c_->dpi, c_->dpi == 96 ? 144 : 96);
    EXPECT_EQ(Show(WindowRect(w)), Show(cover)) << "the window moved";
    EXPECT_EQ(Show(WindowRect(image)), Show(ir)) << "the clock moved";
    EXPECT_EQ(Show(WindowRect(pic)), Show(pr)) << "the picture moved";

    // The password panel, shown, lies on the window with its controls.
    HWND hot = GetDlgItem(image, kLabquit);
    PostMessageW(hot, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    HWND panel = GetDlgItem(w, kPanpwd);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(panel) != FALSE; }, 5s));
    const RECT pp = WindowRect(panel);
    EXPECT_EQ(pp.right - pp.left, Scale(401));
    ExpectControlsInside(w, "the rest window with its password panel");

    PostMessageW(w, WM_COMMAND, MAKEWPARAM(kN1, 0), 0); // 休眠: the window ends itself
    EXPECT_TRUE(p.WaitExit(10s));
}

// ---------------------------------------------------------------------------
// Settings dialog: inside the work area with its toolbar, images of the
// scale, the keyboard in the right place, and a new layout for another
// scale.

// The settings dialog, opened with the factory password, which the first
// start writes to the file.
class SettingsDialog : public bemo::test::SettingsDialog {
public:
    SettingsDialog(const Sandbox& box, const std::wstring& args) : bemo::test::SettingsDialog(box, args, L"bemo") {}
    // The width of the small image in the first row's first cell.
    int RowImageWidth() const {
        const RECT r = RowRect(0, LVIR_ICON);
        return r.right - r.left;
    }
    // The notice's message, once it is seen inside the work area.
    std::wstring TakeNotice() const {
        return bemo::test::SettingsDialog::TakeNotice([](HWND notice) { ExpectInWorkArea(notice, "the notice"); });
    }
};

// The days-of-the-week row: each box and quick choice holds its caption
// (beside a box's check mark) in the form's font at `dpi`, and covers no
// other control of the editor panel, whatever the mode shows.
void ExpectDaysRowReadable(HWND panel, unsigned dpi) {
    HFONT font = CreateFontW(-S(14, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, 0, 0, 0, 0,
                             L"宋体");
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    std::vector<int> ids;
    for (int i = 0; i < 7; ++i) ids.push_back(id::kWeekday1 + i);
    ids.insert(ids.end(), {id::kBbeveryday, id::kBbworkdays, id::kBbweekend});
    for (int cid : ids) {
        HWND c = GetDlgItem(panel, cid);
        // Shown whenever its page is (the page may be another tab now).
        ASSERT_TRUE(c && (GetWindowLongPtrW(c, GWL_STYLE) & WS_VISIBLE)) << "control " << cid << " not shown";
        const std::wstring caption = WindowText(c);
        SIZE text{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
        const bool box = cid < id::kBbeveryday;
        // A box: its mark (13 pixels at 100 %) and a gap; a button: its edges.
        const int needed = text.cx + (box ? S(13 + 4, dpi) : S(2 * 8, dpi));
        const RECT r = WindowRect(c);
        EXPECT_GE(r.right - r.left, needed) << Describe(c) << " cuts its caption";
        EXPECT_GE(r.bottom - r.top, text.cy) << Describe(c) << " is lower than its caption";
        for (HWND o = GetWindow(panel, GW_CHILD); o; o = GetWindow(o, GW_HWNDNEXT)) {
            RECT both;
            const RECT ro = WindowRect(o);
            // Hidden ones too: the controls of another mode may be shown.
            if (o != c && IntersectRect(&both, &r, &ro))
                ADD_FAILURE() << Describe(c) << " at " << Show(r) << " covers " << Describe(o) << " at " << Show(ro);
        }
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
}

// The schedule of the pictures in the README: entries of four modes on
// several days of the week, a message and a picture for the first.
std::string ScheduleFixture(const std::wstring& picture) {
    return "[OPT]\r\ntimerval=1\r\n"
           "[ALSET_1]\r\nmode=AM_REMIND\r\nbstop=0\r\ndtm1=9:00:00\r\ndtm2=18:00:00\r\nibrmts=5\r\nirmts=10\r\n"
           "iwrmts=45\r\nsremind=" +
           Ansi(L"该休息了,请离开电脑活动一下\\n看看远处") + "\r\nsrmpic=" + Ansi(picture) +
           "\r\nweekdays=1111100\r\n"
           "[ALSET_2]\r\nmode=AM_POWEROFF\r\nbstop=0\r\ndtm1=23:30:00\r\ndtm2=23:59:00\r\nibrmts=10\r\n"
           "[ALSET_3]\r\nmode=AM_RUNPRG\r\nbstop=1\r\ndtm1=7:15:00\r\ndtm2=7:30:00\r\nibrmts=0\r\n"
           "srunprg=C:\\windows\\notepad.exe\r\nweekdays=1010100\r\n"
           "[ALSET_4]\r\nmode=AM_DORMANCY\r\nbstop=1\r\ndtm1=1:00:00\r\ndtm2=2:00:00\r\nibrmts=3\r\n"
           "weekdays=0000011\r\n";
}

// The record of the pictures: a day of the tray's life, today.
std::string RecordFixture() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char day[16];
    std::snprintf(day, sizeof day, "%04u-%02u-%02u ", now.wYear, now.wMonth, now.wDay);
    const std::string d(day);
    return d + "07:42:10\tnot-running\tfrom " + d + "06:15:02 to " + d + "07:42:10\n" + d + "07:42:10\tstart\t\n" +
           d + "08:55:00\tremind\t休息 5\n" + d + "09:00:00\trest-start\t10\n" + d +
           "09:03:12\tpassword-wrong\tbreak\n" + d + "09:10:00\trest-end\ttime\n" + d +
           "12:00:00\tpause\t30\n";
}

TEST_F(InDesktop, SettingsDialogFitsItsWorkAreaAndKeepsTheKeyboard) {
    Sandbox box;
    const std::string logo = std::string(BEMO_SOURCE_DIR) + "/resources/rest_logo-100.gif";
    ASSERT_TRUE(CopyFileW(Widen(logo).c_str(), (box.Dir() + L"logo.gif").c_str(), FALSE)) << logo;
    box.WriteFile(L"bemo.ini", ScheduleFixture(box.Dir() + L"logo.gif"));
    box.WriteFile(L"bemo.log", RecordFixture());
    SettingsDialog d(box, L"");
    HWND w = d.Form();
    if (!w) {
        DWORD code = 0;
        const bool ended = d.Proc().WaitExit(std::chrono::milliseconds(0), &code);
        FAIL() << "no settings dialog; its process " << (ended ? "ended with " + std::to_string(code) : "runs")
               << " after " << d.OpenSeconds() << " s";
    }
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(d.Control(id::kAview), LVM_GETITEMCOUNT, 0, 0) == 4; }, 10s));

    constexpr int kGive = 256 - 100; // what the list may give on a small screen
    auto check = [&](unsigned dpi, const char* when) {
        SCOPED_TRACE(when);
        const SIZE cs = ClientSize(w);
        const SIZE want = ExpectedClient(w, 685, 518, kGive, dpi);
        EXPECT_EQ(cs.cx, want.cx);
        EXPECT_EQ(cs.cy, want.cy);
        ExpectInWorkArea(w, "the settings dialog");
        ExpectControlsInside(w, "the settings dialog");
        // Every button of the toolbar can be reached.
        const RECT bar = ClientOnScreen(d.Control(id::kToolBar));
        for (int cmd : {id::kToolButton1, id::kBbdelset, id::kToolButton3, id::kBbsvset, id::kToolButton5}) {
            const RECT r = d.ToolRectOnScreen(cmd);
            EXPECT_TRUE(Inside(r, bar) && Inside(r, WorkArea(w))) << "toolbar button " << cmd << " at " << Show(r);
        }
        // The list's images are drawn for the scale the dialog is laid out for.
        const int layoutDpi = MulDiv(cs.cx, 96, 685);
        EXPECT_NEAR(d.RowImageWidth(), S(16, static_cast<unsigned>(layoutDpi)), 1);
        ExpectDaysRowReadable(d.Control(id::kEditorPanel), static_cast<unsigned>(layoutDpi));
        // Every column, the days last, is seen without scrolling.
        int columns = 0;
        for (int i = 0; i < 8; ++i) columns += d.ColumnWidth(i);
        EXPECT_LE(columns, ClientSize(d.Control(id::kAview)).cx) << "the list's columns need scrolling";
    };
    check(c_->dpi, "shown");
    EXPECT_EQ(Focus(w), d.Control(id::kMode)) << "the keyboard is not in the first editor";
    Screenshot(shots_, ShotName(*c_, L"alset-schedule"), WindowRect(w));

    // The clock pop-up of a time editor, at scale and on the screen.
    PostMessageW(d.Control(id::kDtm1Clock), BM_CLICK, 0, 0);
    HWND clock = d.Proc().WaitWindow(L"TClockPopup", 10s);
    ASSERT_TRUE(clock);
    EXPECT_EQ(ClientSize(clock).cx, Scale(276));
    EXPECT_EQ(ClientSize(clock).cy, Scale(252));
    ExpectInWorkArea(clock, "the clock pop-up");
    ExpectControlsInside(clock, "the clock pop-up");
    Screenshot(shots_, ShotName(*c_, L"alset-clock"), Union(WindowRect(w), WindowRect(clock)));
    PostMessageW(clock, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(clock); }, 5s));

    // After a notice the keyboard goes back where it was.
    d.ClickTab(1); // " 修改密码 "
    HWND old = d.Control(id::kEdpwd0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(old) != FALSE; }, 5s));
    Screenshot(shots_, ShotName(*c_, L"alset-password"), WindowRect(w));
    PostMessageW(old, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageW(old, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
    ASSERT_TRUE(WaitUntil([&] { return Focus(w) == old; }, 5s));
    SendMessageW(old, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"wrong"));
    PostMessageW(old, WM_KEYDOWN, VK_RETURN, 1); // Enter presses the page's 确认
    PostMessageW(old, WM_KEYUP, VK_RETURN, 0xC0000001);
    EXPECT_EQ(d.TakeNotice(), L"原密码输入错误.");
    EXPECT_TRUE(WaitUntil([&] { return Focus(w) == old; }, 5s)) << "the keyboard did not come back to the field";

    // Moved to a monitor of another scale, and back.
    const unsigned other = c_->dpi == 96 ? 144 : 96;
    SendDpiChanged(d.Proc(), w, c_->dpi, other);
    check(other, "moved to another scale");
    SendDpiChanged(d.Proc(), w, other, c_->dpi);
    check(c_->dpi, "moved back");

    // The record page: its row of controls and the list below, every
    // column seen without scrolling.
    d.ClickTab(2); // " 使用记录 "
    ASSERT_TRUE(WaitUntil([&] { return d.Visible(id::kTabSheet4); }, 5s));
    ASSERT_TRUE(WaitUntil([&] { return d.Rows(id::kLvlog) == 7; }, 5s));
    ExpectControlsInside(w, "the record page");
    int logColumns = 0;
    for (int i = 0; i < 3; ++i) logColumns += d.ColumnWidth(i, id::kLvlog);
    EXPECT_LE(logColumns, ClientSize(d.Control(id::kLvlog)).cx) << "the record's columns need scrolling";
    EXPECT_GE(ClientSize(d.Control(id::kLvlog)).cy, S(200, c_->dpi)) << "the record list does not fill its page";
    Screenshot(shots_, ShotName(*c_, L"alset-record"), WindowRect(w));

    PostMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(d.Proc().WaitExit(10s));

    if (!shots_.empty()) {
        SettingsDialog pause(box, L"1");
        ASSERT_TRUE(pause.Form());
        Screenshot(shots_, ShotName(*c_, L"alset-pause"), WindowRect(pause.Form()));
        PostMessageW(pause.Form(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(pause.Proc().WaitExit(10s));
    }
}

} // namespace
