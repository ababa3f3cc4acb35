// The password dialog `TPasswordDlg`: one attempt at the settings password,
// answered through the shared result slot.
#include "windows/passwd.h"

#include "data/slot_values.h"
#include "platform/text.h"
#include "ui/window.h"
#include "windows/builtin_pictures.h"

namespace bemo {

namespace {


enum : int { IDC_LABEL1 = 100, IDC_PASSWORD = 101 };

const ui::FontSpec kFormFont{L"宋体", 15, false, false, GB2312_CHARSET};

// Design: caption "密码确认对话窗", client 299 x 110.
constexpr int kClientW = 299, kClientH = 110;
const ui::ControlSpec kDesign[] = {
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
        if (!Create(ctx_.instance, L"TPasswordDlg", L"密码确认对话窗", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                    WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, CW_USEDEFAULT, CW_USEDEFAULT, kClientW, kClientH,
                    owner))
            return false;
        const auto controls = ui::CreateControls(Handle(), kDesign, kFormFont);
        password_ = controls[1];
        // '*' for every character (the common controls would show dots).
        SendMessageW(password_, EM_SETPASSWORDCHAR, L'*', 0);
        if (HICON icon = DialogIcon()) {
            SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
            SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        }
        FormCreate();
        return true;
    }

    void ShowModal() {
        ui::CenterOnPrimary(Handle());
        ShowWindow(Handle(), SW_SHOWNORMAL);
        SetForegroundWindow(Handle());
        SetFocus(password_);
        ui::RunModal(Handle());
    }

private:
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
