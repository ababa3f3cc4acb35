// The reminder window `Tfm_remind`: a message beside a picture or the
// information icon, an OK button and the link line; it may close itself
// after a number of seconds.
#include "windows/remind.h"

#include <objbase.h>
#include <shellapi.h>

#include "picture/picture.h"
#include "platform/handles.h"
#include "platform/text.h"
#include "ui/controls.h"
#include "ui/window.h"
#include "windows/builtin_pictures.h"
#include "windows/picture_box.h"
#include "windows/remind_logic.h"

namespace bemo {

namespace {

constexpr wchar_t kWebAddress[] = L"https://bemo-timer.org/";
constexpr UINT_PTR kTimer1 = 1;
constexpr UINT kTimer1Interval = 1000;

enum : int { IDC_PANEL1 = 100, IDC_LABMS = 101, IDC_IMGPIC = 102, IDC_BEVEL1 = 103, IDC_LABEL1 = 104 };
enum Control : size_t { Panel1, labms, imgpic, bbok, Bevel1, Label1 };

const ui::FontDesign kFormFont{L"宋体", 15, false, false, GB2312_CHARSET};
const ui::FontDesign kLinkFont{L"宋体", 15, false, true, GB2312_CHARSET};

// Design: caption "提醒", client 521 x 307, top-most. `labms` and `imgpic`
// lie on `Panel1`; the built-in information icon is drawn from the
// executable's pictures.
constexpr int kClientW = 521, kClientH = 307;
constexpr int kPanelW = 505, kPanelH = 217, kPictureW = 128, kInfoW = 64;
const ui::ControlDesign kDesign[] = {
    // class             id          text    x    y    w        h      style
    {ui::kPanelClass, IDC_PANEL1, nullptr, 8, 0, kPanelW, kPanelH, WS_VISIBLE},
    {L"STATIC", IDC_LABMS, L"", kPictureW, 0, kPanelW - kPictureW, kPanelH, WS_VISIBLE | SS_OWNERDRAW, 0, nullptr,
     Panel1},
    {kPictureClass, IDC_IMGPIC, nullptr, 0, 0, kPictureW, kPanelH, WS_VISIBLE | kPictureFit, 0, nullptr,
     Panel1},
    {L"BUTTON", IDOK, L"确认", 328, 248, 89, 33, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {L"STATIC", IDC_BEVEL1, nullptr, 8, 224, 505, 25, WS_VISIBLE | SS_ETCHEDHORZ},
    {L"STATIC", IDC_LABEL1, nullptr, 24, 256, 270, 15, WS_VISIBLE | SS_NOTIFY | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
     &kLinkFont},
};

class Tfm_remind final : public ui::Window {
public:
    explicit Tfm_remind(AppContext& ctx) : ctx_(ctx) {}
    ~Tfm_remind() override { Destroy(); }

    bool Make(HWND owner, std::string_view caption) {
        const std::wstring title = caption.empty() ? L"提醒" : win::Widen(caption);
        ui::FormDesign form;
        form.className = L"Tfm_remind";
        form.caption = title.c_str();
        form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        form.exStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
        form.clientW = kClientW;
        form.clientH = kClientH;
        form.owner = owner;
        if (!RegisterPictureBox(ctx_.instance) || !Create(ctx_.instance, form)) return false;
        c_ = ui::CreateControls(Handle(), kDesign, kFormFont, Dpi());
        ui::SetText(c_[Label1], std::wstring(L"青禾: ") + kWebAddress + L" ");
        LayOut();
        return true;
    }

    // ShowReminder's steps: auto-close, picture, message, modal show.
    void ShowReminder(std::string_view message, std::string_view picture, const CommandLine* args) {
        const ReminderPlan plan = PlanReminder(message, picture, args);
        if (plan.autoClose) {
            counter_ = AutoCloseCounter(plan.seconds);
            SetTimer(Handle(), kTimer1, kTimer1Interval, nullptr);
        }
        // A picture that cannot be read still leaves the message readable,
        // beside the information icon.
        info_ = plan.infoIcon || !picture_.LoadFile(plan.pictureFile);
        LayOut();
        ui::SetLabelText(c_[labms], win::Widen(plan.text));

        ui::CenterOnVirtualDesktop(Handle());
        ShowWindow(Handle(), SW_SHOWNORMAL);
        SetForegroundWindow(Handle());
        SetFocus(c_[bbok]);
        ui::RunModal(Handle());
    }

private:
    // The design at the window's DPI, with the information icon or the
    // caller's picture, which fits itself into imgpic.
    void LayOut() override {
        ui::LayOutControls(c_, kDesign, kFormFont, Dpi());
        // Bevel1 is drawn as a single line along its top edge: an etched
        // line as high as the system's edges.
        SetWindowPos(c_[Bevel1], nullptr, 0, 0, Scale(kPanelW), ui::SystemMetric(SM_CYEDGE, Dpi()),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ui::FitLabelToText(c_[Label1]);
        // The OK kind of button: a check mark beside its text.
        win::BitmapHandle mark(ui::CreateCheckMarkBitmap(Dpi()));
        SendMessageW(c_[bbok], BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(mark.Get()));
        checkMark_ = std::move(mark); // the button's old mark goes now
        if (info_) {
            // imgpic narrows to the icon's width; the message area widens.
            SetWindowPos(c_[imgpic], nullptr, 0, 0, Scale(kInfoW), Scale(kPanelH),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            SetWindowPos(c_[labms], nullptr, Scale(kInfoW), 0, Scale(kPanelW - kInfoW), Scale(kPanelH),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            SetPicture(c_[imgpic], &InfoPicture(Dpi()));
        } else {
            SetPicture(c_[imgpic], &picture_);
        }
    }

    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK && (HIWORD(wp) == BN_CLICKED || lp == 0)) {
                bbokClick();
                return 0;
            }
            if (LOWORD(wp) == IDC_LABEL1 && HIWORD(wp) == STN_CLICKED) {
                Label1Click();
                return 0;
            }
            // Esc (IDCANCEL) does nothing: the window has no cancel button.
            return 0;
        case WM_TIMER:
            if (wp == kTimer1) {
                Timer1Timer();
                return 0;
            }
            break;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            if (item.hwndItem == c_[labms]) {
                ui::DrawLabel(item, ui::LabelStyle{DT_CENTER, true, CLR_INVALID});
                return TRUE;
            }
            break;
        }
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lp) == c_[Label1]) {
                HDC dc = reinterpret_cast<HDC>(wp);
                SetTextColor(dc, RGB(0, 0, 255));
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            break;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wp) == c_[Label1]) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        case WM_ACTIVATE:
            if (LOWORD(wp) == WA_INACTIVE) break;
            SetFocus(c_[bbok]);
            return 0;
        }
        return Default(msg, wp, lp);
    }

    void bbokClick() { Destroy(); }

    void Timer1Timer() {
        if (counter_.Tick()) {
            KillTimer(Handle(), kTimer1);
            Destroy();
        }
    }

    void Label1Click() {
        // The system's file browser opens the address; its result is of no
        // consequence to the reminder.
        // The shell may use COM; this process does not start it otherwise.
        const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        (void)ShellExecuteW(Handle(), L"open", L"Explorer", kWebAddress, nullptr, SW_SHOW);
        if (SUCCEEDED(com)) CoUninitialize();
    }

    AppContext& ctx_;
    std::vector<HWND> c_;
    Picture picture_;
    AutoCloseCounter counter_{0};
    win::BitmapHandle checkMark_;
    bool info_ = false; // the information icon instead of a picture file
};

} // namespace

void ShowReminder(AppContext& ctx, HWND owner, std::string_view caption, std::string_view message,
                  std::string_view picture, const CommandLine* args) {
    Tfm_remind form(ctx);
    if (!form.Make(owner ? owner : ctx.appWindow, caption)) return;
    form.ShowReminder(message, picture, args);
}

void RunReminder(AppContext& ctx) {
    const CommandLine& args = ctx.args;
    const std::string caption = args.Count() > 3 ? args.Arg(4) : std::string();
    ShowReminder(ctx, nullptr, caption, args.Arg(2), args.Arg(3), &args);
}

} // namespace bemo
