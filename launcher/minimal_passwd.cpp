// Minimal window of this mode until its full window exists.
#include "launcher/minimal_window.h"

namespace bemo {

void RunPasswordDialog(AppContext& ctx) {
    minimal::RunModal(minimal::MakeWindow(ctx, L"TPasswordDlg", L"密码确认对话窗", false));
}

} // namespace bemo
