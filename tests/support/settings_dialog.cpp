/*
 * Drives the program's settings dialog from outside its process. The first constructor starts the
 * executable with "alset", answers the password dialog, then polls until the settings window
 * appears, dismissing or refusing any notices that come first and timing how long that takes. The
 * second constructor attaches to a window that is already shown. Once the form exists, a Remote
 * block inside the dialog's process backs each message that passes a pointer, with the structure
 * at offset 0 and any text buffer at offset 1024. Input is posted as messages, and Sync waits
 * until the dialog's thread has handled everything posted before it.
 */
#include "support/settings_dialog.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "alset/alset_ids.h"
#include "platform/text.h"

namespace bemo::test {

namespace id = bemo::alset_ids;
using namespace std::chrono_literals;

namespace {

using SteadyClock = std::chrono::steady_clock;
// Elapsed seconds, with fractions, since `t` on the monotonic clock.
double SecondsSince(SteadyClock::time_point t) {
    return std::chrono::duration<double>(SteadyClock::now() - t).count();
}

} // namespace

// Waits up to ten seconds until the dialog is visible and has an Edit child. The password is then
// set synchronously and OK is posted as a button click. Returns false only when the edit never
// appears.
bool AnswerPasswordDialog(HWND dlg, const std::wstring& password) {
    // The dialog is ready once it is shown with its edit.
    HWND edit = nullptr;
    if (!WaitUntil(
            [&] {
                edit = FindWindowExW(dlg, nullptr, L"Edit", nullptr);
                return edit && IsWindowVisible(dlg);
            },
            10s))
        return false;
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password.c_str()));
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return true;
}

// Waits up to ten seconds for the process's notice window and lets `look` inspect it while it is
// still open. It then reads the message, dismisses the notice with OK and waits for the window to
// close. Returns "<no notice>" when no notice appears, and an empty string when no child matches.
std::wstring TakeNotice(const Process& p, const std::function<void(HWND)>& look) {
    HWND notice = p.WaitWindow(L"Tfm_remind", 10s);
    if (!notice) return L"<no notice>";
    if (look) look(notice);
    std::wstring message;
    EnumChildWindows(
        notice,
        [](HWND w, LPARAM lp) -> BOOL {
            const std::wstring t = WindowText(w);
            // The message is the last non-empty Static child, in enumeration order, whose text
            // lacks the fixed marker; static texts that contain the marker are skipped.
            if (lstrcmpiW(ClassName(w).c_str(), L"Static") == 0 && !t.empty() && t.find(L"青禾:") == std::wstring::npos)
                *reinterpret_cast<std::wstring*>(lp) = t;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&message));
    // Posted rather than sent, so this thread does not block on the notice; the following wait
    // confirms that it closed.
    PostMessageW(notice, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    WaitUntil([&] { return !IsWindow(notice); }, 10s);
    return message;
}

SettingsDialog::SettingsDialog(const Sandbox& box, const std::wstring& args, const std::wstring& password,
                               OpeningNotices notices)
    : proc_(Quote(box.Exe()) + L" alset" + (args.empty() ? L"" : L" " + args)) {
    // When the process, the password dialog or its edit is missing, the object keeps a null form
    // and no Remote.
    if (!proc_.Started()) return;
    HWND pwd = proc_.WaitWindow(L"TPasswordDlg", 15s);
    if (!pwd || !AnswerPasswordDialog(pwd, password)) return;
    // Timing starts once the password is accepted, so the measured times leave out start-up and
    // the password dialog.
    const auto accepted = SteadyClock::now();
    // The window is shown once its start has filled it; a notice of that
    // start comes first.
    WaitUntil(
        [&] {
            // Zero timeouts make each WaitWindow a single check, so each 20 ms poll looks for the
            // form first and then for a notice.
            form_ = proc_.WaitWindow(L"Tfm_alset", 0ms);
            if (form_) return true;
            if (proc_.WaitWindow(L"Tfm_remind", 0ms)) {
                // When notices are refused, the first one fails the test and ends the wait;
                // reading its text for the message also dismisses it.
                if (notices == OpeningNotices::Refused) {
                    ADD_FAILURE() << "a notice came before the settings dialog: "
                                  << bemo::win::Narrow(bemo::test::TakeNotice(proc_));
                    return true;
                }
                // readySeconds_ records the time to the first notice only; later notices do not
                // change it.
                if (readySeconds_ == 0) readySeconds_ = SecondsSince(accepted);
                openingNotices_.push_back(bemo::test::TakeNotice(proc_));
            }
            // If the process has ended, the wait stops at once rather than running out the 60 s.
            return !proc_.Running();
        },
        60s);
    openSeconds_ = SecondsSince(accepted);
    // With no notice, the ready time equals the time to the form, or to the end of the wait when
    // no form came.
    if (readySeconds_ == 0) readySeconds_ = openSeconds_;
    // The Remote exists only when a form was found; every method that passes a pointer goes
    // through remote_.
    if (form_) remote_ = std::make_unique<Remote>(proc_.Id());
}

SettingsDialog::SettingsDialog(const TopWindow& shown) : proc_(Process::Attach(shown.pid)), form_(shown.hwnd) {
    if (form_) remote_ = std::make_unique<Remote>(shown.pid);
}

// WM_GETTEXT copies text across processes on its own, so no Remote is used; the text is cut at
// 2047 characters.
std::wstring SettingsDialog::Text(int controlId) const {
    wchar_t buf[2048] = L"";
    const LRESULT n = SendMessageW(Control(controlId), WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(buf));
    return std::wstring(buf, static_cast<size_t>(n > 0 ? n : 0));
}

void SettingsDialog::SetText(int controlId, const std::wstring& text) const {
    SendMessageW(Control(controlId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool SettingsDialog::Checked(int controlId) const {
    return SendMessageW(Control(controlId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Reads the focused window from the GUI state of the form's thread, which works across processes.
HWND SettingsDialog::Focus() const {
    GUITHREADINFO gi{};
    gi.cbSize = sizeof gi;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(form_, nullptr), &gi)) return nullptr;
    return gi.hwndFocus;
}

// Posts key down and key up with a repeat count of 1; the key-up lParam sets the previous-state
// and transition bits. Sync then waits until both are handled.
void SettingsDialog::Key(int controlId, WPARAM vk) const {
    PostMessageW(Control(controlId), WM_KEYDOWN, vk, 1);
    PostMessageW(Control(controlId), WM_KEYUP, vk, 0xC0000001);
    Sync();
}

// A barrier on the dialog's thread: the password edit's modify flag is cleared synchronously, then
// set again by a posted message that queues behind everything posted earlier. Once the flag reads
// as set, those earlier messages have been handled. The test fails after ten seconds.
void SettingsDialog::Sync() const {
    HWND barrier = Control(id::kEdpwd2);
    SendMessageW(barrier, EM_SETMODIFY, FALSE, 0);
    PostMessageW(barrier, EM_SETMODIFY, TRUE, 0);
    EXPECT_TRUE(WaitUntil([&] { return SendMessageW(barrier, EM_GETMODIFY, 0, 0) != 0; }, 10s));
}

// The toolbar writes the button's rectangle, in toolbar client coordinates, into the remote block
// at offset 0, and it is copied back from there.
RECT SettingsDialog::ToolRect(int cmd) const {
    SendMessageW(Control(id::kToolBar), TB_GETRECT, cmd, reinterpret_cast<LPARAM>(remote_->At(0)));
    RECT r{};
    remote_->Read(0, &r, sizeof r);
    return r;
}

// The text is written at offset 1024. Only lengths from 1 to 63 are copied back; any other result,
// e.g. 0 or -1, gives an empty string.
std::wstring SettingsDialog::ToolText(int cmd) const {
    const LRESULT n =
        SendMessageW(Control(id::kToolBar), TB_GETBUTTONTEXTW, cmd, reinterpret_cast<LPARAM>(remote_->At(1024)));
    wchar_t buf[64] = L"";
    if (n > 0 && n < 64) remote_->Read(1024, buf, static_cast<size_t>(n) * sizeof(wchar_t));
    return std::wstring(buf, static_cast<size_t>(n > 0 && n < 64 ? n : 0));
}

// Maps both corners from toolbar client coordinates to screen coordinates.
RECT SettingsDialog::ToolRectOnScreen(int cmd) const {
    RECT r = ToolRect(cmd);
    MapWindowPoints(Control(id::kToolBar), HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool SettingsDialog::ToolEnabled(int cmd) const {
    return SendMessageW(Control(id::kToolBar), TB_ISBUTTONENABLED, cmd, 0) != 0;
}

bool SettingsDialog::SaveEnabled() const { return ToolEnabled(id::kBbsvset); }

// Posts a move, a press and a release at the button's centre, so the toolbar handles them as a
// click without the real mouse being used. Nothing waits for them to be handled.
void SettingsDialog::Tool(int cmd) const {
    HWND tb = Control(id::kToolBar);
    const RECT r = ToolRect(cmd);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(tb, WM_MOUSEMOVE, 0, at);
    PostMessageW(tb, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(tb, WM_LBUTTONUP, 0, at);
}

// Posts the button's command straight to the form, so the toolbar's own handling, e.g. of its
// enabled state, plays no part.
void SettingsDialog::ToolCommand(int cmd) const {
    PostMessageW(form_, WM_COMMAND, MAKEWPARAM(cmd, BN_CLICKED), reinterpret_cast<LPARAM>(Control(id::kToolBar)));
}

// A real click through the X server at the button's centre.
void SettingsDialog::ClickToolOnScreen(int cmd) const { ClickClientRect(Control(id::kToolBar), ToolRect(cmd)); }

// CB_SETCURSEL does not notify the parent, so the change notification is posted by hand and Sync
// waits until it is handled.
void SettingsDialog::ChooseMode(int position) const {
    HWND combo = Control(id::kMode);
    SendMessageW(combo, CB_SETCURSEL, position, 0);
    PostMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(id::kMode, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    Sync();
}

int SettingsDialog::ModePosition() const {
    return static_cast<int>(SendMessageW(Control(id::kMode), CB_GETCURSEL, 0, 0));
}

int SettingsDialog::Rows(int listId) const {
    return static_cast<int>(SendMessageW(Control(listId), LVM_GETITEMCOUNT, 0, 0));
}

// The LVITEMW is written at offset 0 with pszText pointing to offset 1024 of the same block, so
// the list view writes the text inside its own process. The row travels in wParam, and the
// returned character count says how much to read back. Text is capped at 255 characters.
std::wstring SettingsDialog::Cell(int row, int col, int listId) const {
    LVITEMW item{};
    item.iSubItem = col;
    item.cchTextMax = 256;
    item.pszText = reinterpret_cast<LPWSTR>(remote_->At(1024));
    remote_->Write(0, &item, sizeof item);
    const int n = static_cast<int>(
        SendMessageW(Control(listId), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote_->At(0))));
    std::wstring s(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) remote_->Read(1024, s.data(), static_cast<size_t>(n) * sizeof(wchar_t));
    return s;
}

// LVM_GETITEMW fills the structure in place, so it is written, sent and read back at offset 0.
int SettingsDialog::Image(int row, int col) const {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = col;
    remote_->Write(0, &item, sizeof item);
    SendMessageW(Control(id::kAview), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote_->At(0)));
    remote_->Read(0, &item, sizeof item);
    return item.iImage;
}

// The column count comes from the list view's header control, and one cell is read for each
// column.
std::vector<std::wstring> SettingsDialog::Row(int row, int listId) const {
    std::vector<std::wstring> cells;
    const int columns = static_cast<int>(
        SendMessageW(reinterpret_cast<HWND>(SendMessageW(Control(listId), LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT,
                     0, 0));
    for (int c = 0; c < columns; ++c) cells.push_back(Cell(row, c, listId));
    return cells;
}

// LVM_GETITEMRECT takes the part wanted (e.g. LVIR_LABEL) in the rectangle's left field and
// overwrites the rectangle with the result.
RECT SettingsDialog::RowRect(int row, int part) const {
    RECT r{};
    r.left = part;
    remote_->Write(0, &r, sizeof r);
    SendMessageW(Control(id::kAview), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(remote_->At(0)));
    remote_->Read(0, &r, sizeof r);
    return r;
}

// Reads back the whole 64-character buffer and forces its last character to null, so the text ends
// even when it filled the buffer.
std::wstring SettingsDialog::ColumnText(int i) const {
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT;
    col.cchTextMax = 64;
    col.pszText = reinterpret_cast<LPWSTR>(remote_->At(1024));
    remote_->Write(0, &col, sizeof col);
    SendMessageW(Control(id::kAview), LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(remote_->At(0)));
    wchar_t buf[64] = L"";
    remote_->Read(1024, buf, sizeof buf);
    buf[63] = 0;
    return buf;
}

int SettingsDialog::ColumnWidth(int i, int listId) const {
    return static_cast<int>(SendMessageW(Control(listId), LVM_GETCOLUMNWIDTH, i, 0));
}

// A row of 0 or more is clicked 10 pixels into its label. A negative row clicks near the bottom
// centre of the client area, e.g. at (200, 290) for a 400 x 300 client area.
void SettingsDialog::ClickRow(int row) const {
    HWND lv = Control(id::kAview);
    POINT p{};
    if (row >= 0) {
        const RECT r = RowRect(row, LVIR_LABEL);
        p = POINT{r.left + 10, (r.top + r.bottom) / 2};
    } else {
        RECT c;
        GetClientRect(lv, &c);
        p = POINT{c.right / 2, c.bottom - 10};
    }
    PostMessageW(lv, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    PostMessageW(lv, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    Sync();
}

// Starting from -1 searches every item; the result is -1 when no row has the focus.
int SettingsDialog::FocusedRow() const {
    return static_cast<int>(SendMessageW(Control(id::kAview), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

SYSTEMTIME SettingsDialog::Time(int controlId) const {
    SYSTEMTIME st{};
    SendMessageW(Control(controlId), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(remote_->At(0)));
    remote_->Read(0, &st, sizeof st);
    return st;
}

// Keeps today's local date and replaces only the time of day, e.g. (9, 30, 0) gives today at
// 9:30:00.000; GDT_VALID marks the value as set.
void SettingsDialog::SetTime(int controlId, int h, int m, int s) const {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(m);
    st.wSecond = static_cast<WORD>(s);
    st.wMilliseconds = 0;
    remote_->Write(0, &st, sizeof st);
    SendMessageW(Control(controlId), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(remote_->At(0)));
}

int SettingsDialog::Tabs() const { return static_cast<int>(SendMessageW(Control(id::kPctr), TCM_GETITEMCOUNT, 0, 0)); }

// As in ColumnText: the structure goes at offset 0, the text at 1024, and the last character read
// back is forced to null.
std::wstring SettingsDialog::TabText(int i) const {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.cchTextMax = 64;
    item.pszText = reinterpret_cast<LPWSTR>(remote_->At(1024));
    remote_->Write(0, &item, sizeof item);
    SendMessageW(Control(id::kPctr), TCM_GETITEMW, i, reinterpret_cast<LPARAM>(remote_->At(0)));
    wchar_t buf[64] = L"";
    remote_->Read(1024, buf, sizeof buf);
    buf[63] = 0;
    return buf;
}

std::wstring SettingsDialog::TakeNotice(const std::function<void(HWND)>& look) const {
    return bemo::test::TakeNotice(proc_, look);
}

// TCM_GETITEMRECT writes the tab's rectangle at offset 0. A press and a release are then posted at
// its centre, with no move first and no wait for them to be handled.
void SettingsDialog::ClickTab(int index) const {
    HWND tabs = Control(id::kPctr);
    SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(remote_->At(0)));
    RECT r{};
    remote_->Read(0, &r, sizeof r);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(tabs, WM_LBUTTONUP, 0, at);
}

} // namespace bemo::test
