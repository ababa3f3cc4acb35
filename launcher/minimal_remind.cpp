// Minimal window of this mode until its full window exists.
#include "launcher/minimal_window.h"

namespace bemo {

void RunReminder(AppContext& ctx) { minimal::RunModal(minimal::MakeWindow(ctx, L"Tfm_remind", L"提醒", false)); }

} // namespace bemo
