// Start-up sequence of every process of the program.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <utility>

#include "alset/alset.h"
#include "data/data.h"
#include "launcher/cmdline.h"
#include "launcher/mode_words.h"
#include "main/tray_form.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/record_file.h"
#include "platform/settings_file.h"
#include "platform/text.h"
#include "ui/window.h"
#include "windows/passwd.h"
#include "windows/remind.h"
#include "windows/rest.h"

namespace bemo {

namespace {

constexpr wchar_t kAppClass[] = L"TApplication.bemo";

LRESULT CALLBACK AppWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND CreateApplicationWindow(HINSTANCE inst) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = AppWndProc;
    wc.hInstance = inst;
    wc.lpszClassName = kAppClass;
    wc.hIcon = LoadIconW(inst, MAKEINTRESOURCEW(1));
    RegisterClassExW(&wc);
    // Never shown: a hidden window has no taskbar button.
    return CreateWindowExW(0, kAppClass, kAppTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0,
                           0, nullptr, nullptr, inst, nullptr);
}

class SystemRandom final : public RandomSource {
public:
    uint32_t Below(uint32_t bound) override {
        std::uniform_int_distribution<uint32_t> d(0, bound - 1);
        return d(gen_);
    }

private:
    std::mt19937 gen_{static_cast<uint32_t>(GetTickCount64() ^ GetCurrentProcessId())};
};

// A result slot that only this process sees.
class ProcessSlot final : public SlotPort {
public:
    int32_t Read() const override { return value_; }
    int32_t Write(int32_t value) override { return std::exchange(value_, value); }

private:
    int32_t value_ = 0;
};

// The user's time separator and AM/PM designators, so that times written
// in the user's format by earlier versions read back.
TimeWords UserTimeWords() {
    auto info = [](LCTYPE type) {
        wchar_t buf[32] = {};
        const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buf, 32);
        return n > 1 ? win::Narrow(std::wstring_view(buf, static_cast<size_t>(n - 1))) : std::string();
    };
    TimeWords words;
    words.separator = info(LOCALE_STIME);
    words.am = info(LOCALE_S1159);
    words.pm = info(LOCALE_S2359);
    return words;
}

// The modes: the word of argument 1 (empty: no argument), what the process
// needs besides the data module, and its start, which returns the main
// window whose message loop the process runs (null for a mode that shows
// its window modally and is done when the start returns).
struct Mode {
    std::string_view word;
    bool commonControls; // list, tab, toolbar, date and tooltip controls
    bool com;            // the shell's file dialogs
    ui::WindowPtr (*start)(AppContext&);
};

ui::WindowPtr StartReminder(AppContext& ctx) {
    RunReminder(ctx);
    return nullptr;
}

ui::WindowPtr StartPasswordDialog(AppContext& ctx) {
    RunPasswordDialog(ctx);
    return nullptr;
}

ui::WindowPtr StartSettingsDialog(AppContext& ctx) {
    RunSettingsDialog(ctx);
    return nullptr;
}

// The tray, the reminder and the password dialog show only the system's
// standard controls and start sooner without the common controls. The tray
// starts COM itself on first use (desktop toggle, files opened through the
// shell).
const Mode kModes[] = {
    {{}, false, false, CreateTrayForm},
    {mode::kRemind, false, false, StartReminder},
    {mode::kPasswd, false, false, StartPasswordDialog},
    {mode::kAlset, true, true, StartSettingsDialog},
    {mode::kRest, true, false, CreateRestWindow},
};

// The mode of argument 1; null for a word the program does not know.
const Mode* ModeOf(const CommandLine& args) {
    const std::string_view word = args.Count() > 0 ? std::string_view(args.Arg(1)) : std::string_view();
    if (args.Count() > 0 && word.empty()) return nullptr; // an empty first argument names no mode
    for (const Mode& m : kModes)
        if (m.word == word) return &m;
    return nullptr;
}

int Run(HINSTANCE inst) {
    // The application and its title.
    AppContext ctx;
    ctx.instance = inst;
    ctx.exePath = win::ExePath();
    ctx.args = CommandLine(ctx.exePath, win::ProcessCommandLine());
    const Mode* mode = ModeOf(ctx.args);
    if (mode && mode->commonControls) {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_TAB_CLASSES |
                                                 ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS};
        InitCommonControlsEx(&icc);
    }
    ctx.appWindow = CreateApplicationWindow(inst);

    // The data module with the shared result slot. No process of the
    // program may run without its slot, except the elevated save: it may run
    // under an administrator's account that may not open the slot of the
    // user who started it, and it answers through its exit code; its
    // password dialog then answers into a slot of its own.
    win::SharedSlot slot;
    ProcessSlot ownSlot;
    SlotPort* slotPort = &slot;
    if (const Outcome opened = slot.Open(); !opened) {
        if (!IsElevatedSave(ctx.args)) {
            ShowErrorBox(ctx.appWindow, L"无法打开共享数据区 bemoMap:\r\n" + win::Widen(opened.error));
            return 2;
        }
        slotPort = &ownSlot;
    }
    win::SystemAnsiCodec codec;
    win::LocalClock clock;
    SystemRandom random;
    win::SettingsFile file(ctx.exePath);
    // The record beside the settings file; nothing is touched until a line
    // is written.
    win::RecordFile record(ctx.exePath.substr(0, ctx.exePath.find_last_of("\\/") + 1));
    DataEnv env;
    env.slot = slotPort;
    env.file = &file;
    env.clock = &clock;
    env.codec = &codec;
    env.random = &random;
    env.record = &record;
    env.timeWords = UserTimeWords();
    auto data = std::make_unique<TdataM>(env);
    ctx.data = data.get();

    // The instance guard of this mode word.
    const int argc = ctx.args.Count();
    const win::GuardResult guard = win::PassInstanceGuard(argc, ctx.args.Arg(1), ctx.args.Arg(2));
    if (guard != win::GuardResult::Passed) {
        SetWindowTextW(ctx.appWindow, L"");
        return guard == win::GuardResult::NameTooLong ? 3 : 0;
    }

    HRESULT com = E_FAIL;
    if (mode && mode->com) com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // The window of the mode, and the message loop while it is the main
    // window. A word the program does not know shows nothing.
    ui::WindowPtr mainWindow = mode ? mode->start(ctx) : nullptr;
    int code = ctx.exitCode;
    if (mainWindow) {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        code = static_cast<int>(msg.wParam);
    }
    // The end: the main window, then the data module, then the slot's view.
    mainWindow.reset();
    data.reset();
    if (ctx.appWindow) DestroyWindow(ctx.appWindow);
    if (SUCCEEDED(com)) CoUninitialize();
    return code;
}

} // namespace
} // namespace bemo

#if defined(__GLIBCXX__)
// What runs when an exception escapes: the library's own handler writes the
// exception's demangled type name to the standard error stream, which a
// program without a console does not have, and brings the whole demangler
// (some 50 KiB) into the executable and into every process's memory. The
// process ends the same way without it.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
} // namespace __gnu_cxx
#endif

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int) { return bemo::Run(inst); }
