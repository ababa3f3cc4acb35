// The password dialog `TPasswordDlg`: one attempt at the settings password,
// answered through the shared result slot.
#include "windows/passwd.h"

#include <utility>
#include <vector>

#include "data/slot_values.h"
#include "platform/text.h"
#include "ui/window.h"
#include "windows/builtin_pictures.h"

namespace bemo {

namespace {


enum : int { IDC_LABEL1 = 100, IDC_PASSWORD = 101 };

const ui::FontDesign kFormFont{L"宋体", 15, false, false, GB2312_CHARSET};

// Design: caption "密码确认对话窗", client 299 x 110.
constexpr int kClientW = 299, kClientH = 110;
const ui::ControlDesign kDesign[] = {
    // class       id            text           x    y    w    h    style
    {L"STATIC", IDC_LABEL1, L"请输入密码:", 8, 9, 120, 15, WS_VISIBLE | SS_LEFT | SS_NOPREFIX},
    {L"EDIT", IDC_PASSWORD, L"", 8, 27, 217, 23, WS_VISIBLE | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL,
     WS_EX_CLIENTEDGE},
    {L"BUTTON", IDOK, L"确认", 102, 67, 75, 25, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {L"BUTTON", IDCANCEL, L"取消", 198, 67, 75, 25, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};

class TPasswordDlg final : public ui::Window {
public:
    explicit TPasswordDlg(AppContext& ctx) : ctx_(ctx) {}

    bool Make(HWND owner) {
        ui::FormDesign form;
        form.className = L"TPasswordDlg";
        form.caption = L"密码确认对话窗";
        form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        // A taskbar button of its own, with the caption and the icon: the
        // tray waits for this dialog, and a dialog behind other windows
        // must stay easy to find.
        form.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
        form.clientW = kClientW;
        form.clientH = kClientH;
        form.owner = owner;
        if (!Create(ctx_.instance, form)) return false;
        controls_ = ui::CreateControls(Handle(), kDesign, kFormFont, Dpi());
        password_ = controls_[1];
        // '*' for every character (the common controls would show dots).
        SendMessageW(password_, EM_SETPASSWORDCHAR, L'*', 0);
        LayOut();
        FormCreate();
        return true;
    }

    void ShowModal() {
        ui::CenterOnPrimary(Handle());
        ShowWindow(Handle(), SW_SHOWNORMAL);
        // To the front with the keyboard. Should the system refuse it (its
        // foreground rules), the taskbar button flashes instead.
        if (!SetForegroundWindow(Handle())) {
            FLASHWINFO flash{sizeof flash, Handle(), FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
            FlashWindowEx(&flash);
        }
        SetFocus(password_);
        ui::RunModal(Handle());
    }

private:
    void LayOut() override {
        ui::LayOutControls(controls_, kDesign, kFormFont, Dpi());
        // The small icon on the caption, the large one on the taskbar button
        // and in Alt+Tab, each drawn for this DPI.
        for (const auto& [which, metric] : {std::pair{ICON_SMALL, SM_CXSMICON}, std::pair{ICON_BIG, SM_CXICON}})
            if (HICON icon = DialogIcon(ui::SystemMetric(metric, Dpi())))
                SendMessageW(Handle(), WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }

    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case WM_COMMAND:
            if (HIWORD(wp) == BN_CLICKED || lp == 0) {
                if (LOWORD(wp) == IDOK) {
                    OKBtnClick();
                    return 0;
                }
                if (LOWORD(wp) == IDCANCEL) {
                    CancelBtnClick();
                    return 0;
                }
            }
            break;
        case WM_CLOSE:
            // The caption bar's close button and Alt+F4 count as Cancel, so
            // the caller never reads an answer left over from an earlier
            // dialog.
            CancelBtnClick();
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wp) == WA_INACTIVE) break;
            SetFocus(password_);
            return 0;
        }
        return Default(msg, wp, lp);
    }

    // The stored password for CheckPassword.
    void FormCreate() { ctx_.data->LoadSettings(false, false); }

    void OKBtnClick() {
        const std::string typed = win::Narrow(ui::GetText(password_));
        Finish(ctx_.data->CheckPassword(typed) ? slot::kAccepted : slot::kRefused);
    }

    void CancelBtnClick() { Finish(slot::kCancelled); }

    // One answer per dialog; the dialog closes after it.
    void Finish(int32_t value) {
        if (answered_) return;
        answered_ = true;
        ctx_.data->WriteSlot(value);
        Destroy();
    }

    AppContext& ctx_;
    std::vector<HWND> controls_;
    HWND password_ = nullptr;
    bool answered_ = false;
};

} // namespace

void ShowPasswordDialog(AppContext& ctx, HWND owner) {
    TPasswordDlg dlg(ctx);
    if (!dlg.Make(owner ? owner : ctx.appWindow)) {
        // Without its window no password can be asked: counts as Cancel.
        ctx.data->WriteSlot(slot::kCancelled);
        return;
    }
    dlg.ShowModal();
}

void RunPasswordDialog(AppContext& ctx) { ShowPasswordDialog(ctx, nullptr); }

} // namespace bemo
