// The settings dialog as its controller sees it: the list's rows, the
// editors, the previews, the toolbar's and pages' state, the browse
// buttons and the messages.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "alset/alset_design.h"
#include "alset/alset_form.h"
#include "platform/text.h"
#include "ui/controls.h"
#include "ui/file_browser.h"
#include "ui/list_view.h"
#include "windows/picture_box.h"
#include "windows/remind.h"

namespace bemo {

using namespace alset_design;

namespace {

// UTF-8 <-> UTF-16 at the Win32 calls.
std::wstring W(const std::string& s) { return win::Widen(s); }
std::string U(const std::wstring& s) { return win::Narrow(s); }

// Reads the picker's time as a fraction of a day, so 12:00:00 gives 0.5; the date and the
// milliseconds are dropped, and a picker that reports no valid time gives 0, which is midnight.
double GetTime(HWND picker) {
    SYSTEMTIME st{};
    if (SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) return 0;
    return TimeOfDay(st.wHour, st.wMinute, st.wSecond);
}

// Starts from today's local date so that the picker is handed a whole, valid date; only the hour,
// minute and second are replaced, with 0.75 giving 18:00:00, and milliseconds are zeroed.
void SetTime(HWND picker, double t) {
    SYSTEMTIME st{};
    GetLocalTime(&st); // the date plays no part
    const Hms x = SplitTimeOfDay(t);
    st.wHour = static_cast<WORD>(x.h);
    st.wMinute = static_cast<WORD>(x.m);
    st.wSecond = static_cast<WORD>(x.s);
    st.wMilliseconds = 0;
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

} // namespace

// ---------------------------------------------------------------------------
// Pages.
void Tfm_alset::ShowScheduleAndPasswordPages() {
    // The tabs are rebuilt from nothing, so a repeated call adds no duplicates; selecting tab 0
    // matches the schedule tab added first, which is the page activated below.
    SendMessageW(c_[pctr], TCM_DELETEALLITEMS, 0, 0);
    AddTab(kPageSchedule, L" 定时设置 ");
    AddTab(kPagePassword, L" 修改密码 ");
    AddTab(kPageRecord, L" 使用记录 ");
    SendMessageW(c_[pctr], TCM_SETCURSEL, 0, 0);
    PlacePages();
    ActivatePage(kPageSchedule);
}

void Tfm_alset::ShowSinglePage(int page) {
    // With every tab deleted, only the chosen page is activated and no tab leads to another.
    SendMessageW(c_[pctr], TCM_DELETEALLITEMS, 0, 0);
    PlacePages();
    ActivatePage(page);
}

void Tfm_alset::CloseWindow() {
    // The flag is set before WM_CLOSE is posted, not sent, so the current command finishes first
    // and anything running before the close arrives can see it is under way.
    closing_ = true;
    PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------------------
// Rows.
// The list is not redrawn while it is emptied and refilled (a refill of
// many rows would otherwise repaint at every row); drawing resumes once the
// command that fills it has returned.
void Tfm_alset::ClearRows() {
    // Only the first clear of a command switches drawing off and posts kResumeListDrawing; later
    // clears find redrawPending_ set and skip this. If the post fails, drawing is switched back on
    // at once, since no message would arrive to resume it and the list would stay frozen.
    if (!redrawPending_) {
        SendMessageW(c_[aview], WM_SETREDRAW, FALSE, 0);
        redrawPending_ = PostMessageW(Handle(), kResumeListDrawing, 0, 0) != FALSE;
        if (!redrawPending_) SendMessageW(c_[aview], WM_SETREDRAW, TRUE, 0);
    }
    ui::ListView(c_[aview]).DeleteAllRows();
}

void Tfm_alset::ResumeListDrawing() {
    // Clearing the flag lets the next command suspend drawing again; the invalidate is needed
    // because switching WM_SETREDRAW back on does not by itself repaint the rows changed while it
    // was off.
    redrawPending_ = false;
    SendMessageW(c_[aview], WM_SETREDRAW, TRUE, 0);
    InvalidateRect(c_[aview], nullptr, TRUE);
}

void Tfm_alset::AppendRow(const RowContent& row) {
    const int at = ui::ListView(c_[aview]).AppendRow(W(row.caption), row.image);
    // A negative index means no row was added, so no cells are written to a row that does not
    // exist.
    if (at >= 0) SetCells(at, row);
}

void Tfm_alset::SetRow(size_t index, const RowContent& row) {
    // Column 0 takes the caption and the row image; the other columns follow in SetCells.
    ui::ListView(c_[aview]).SetCell(static_cast<int>(index), 0, W(row.caption), row.image);
    SetCells(static_cast<int>(index), row);
}

// The cells after the caption; the columns beyond them are emptied.
void Tfm_alset::SetCells(int index, const RowContent& row) {
    ui::ListView list(c_[aview]);
    // Column col takes cells[col - 1]. A row with 3 cells fills columns 1 to 3, and every later
    // column gets empty text and image -1, so text left by an entry of another mode is cleared.
    for (int col = 1; col < kColumnCount; ++col) {
        const size_t i = static_cast<size_t>(col - 1);
        const bool given = i < row.cells.size();
        list.SetCell(index, col, given ? W(row.cells[i].text) : std::wstring(), given ? row.cells[i].image : -1);
    }
}

void Tfm_alset::RemoveRow(size_t index) { ui::ListView(c_[aview]).DeleteRow(static_cast<int>(index)); }

int Tfm_alset::SelectedRow() const { return ui::ListView(c_[aview]).NextRow(LVNI_SELECTED); }

int Tfm_alset::FocusedRow() const { return ui::ListView(c_[aview]).NextRow(LVNI_FOCUSED); }

void Tfm_alset::SelectAndFocusRow(size_t index) { ui::ListView(c_[aview]).SelectAndFocus(static_cast<int>(index)); }

// ---------------------------------------------------------------------------
// Editors.
int Tfm_alset::ModePosition() const { return static_cast<int>(SendMessageW(c_[mode], CB_GETCURSEL, 0, 0)); }
// The position goes straight to the combo box; -1 leaves it with no selection.
void Tfm_alset::SetModePosition(int position) { SendMessageW(c_[mode], CB_SETCURSEL, position, 0); }

bool Tfm_alset::EnabledTicked() const { return SendMessageW(c_[bstop], BM_GETCHECK, 0, 0) == BST_CHECKED; }
void Tfm_alset::SetEnabledTicked(bool ticked) {
    SendMessageW(c_[bstop], BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

double Tfm_alset::Time1() const { return GetTime(c_[dtm1]); }
double Tfm_alset::Time2() const { return GetTime(c_[dtm2]); }
void Tfm_alset::SetTimes(double t1, double t2) {
    SetTime(c_[dtm1], t1);
    SetTime(c_[dtm2], t2);
}

HWND Tfm_alset::SpinEdit(Spin s) const {
    // kIbrmts and kIrmts have editors of their own; kIwrmts, and any other value, falls through to
    // iwrmts, so a window is always returned.
    switch (s) {
    case kIbrmts:
        return c_[ibrmts];
    case kIrmts:
        return c_[irmts];
    case kIwrmts:
        break;
    }
    return c_[iwrmts];
}
// Text that is no number reads as 0, a fraction is cut and the value is limited to 0..300: "45.9"
// gives 45, and "999" gives 300.
int Tfm_alset::SpinValue(Spin s) const { return SpinValueFromText(U(ui::GetText(SpinEdit(s)))); }
// The value is clamped before it is written, so 450 shows as "300" and the editor never shows a
// value outside its range.
void Tfm_alset::SetSpinValue(Spin s, int value) { ui::SetText(SpinEdit(s), win::DecimalText(ClampSpin(value))); }

std::string Tfm_alset::MemoText() const { return U(ui::GetText(c_[sremind])); }
void Tfm_alset::SetMemoText(const std::string& text) { ui::SetText(c_[sremind], W(text)); }

std::string Tfm_alset::PictureText() const { return U(ui::GetText(c_[srmpic])); }
void Tfm_alset::SetPictureText(const std::string& text) { SetQuietly(c_[srmpic], text); }
std::string Tfm_alset::MusicText() const { return U(ui::GetText(c_[srunprg])); }
void Tfm_alset::SetMusicText(const std::string& text) { SetQuietly(c_[srunprg], text); }

// The day boxes, Monday first: bit d is the box of weekday1 + d.
uint8_t Tfm_alset::WeekdaysTicked() const {
    // Each ticked box sets its bit: Monday and Wednesday ticked give bits 0 and 2, which is 5.
    uint8_t days = 0;
    for (size_t d = 0; d < 7; ++d)
        if (SendMessageW(c_[weekday1 + d], BM_GETCHECK, 0, 0) == BST_CHECKED) days |= static_cast<uint8_t>(1u << d);
    return days;
}
void Tfm_alset::SetWeekdaysTicked(uint8_t days) {
    // The inverse of WeekdaysTicked: 0x7F ticks all seven boxes, and 0 clears them all.
    for (size_t d = 0; d < 7; ++d)
        SendMessageW(c_[weekday1 + d], BM_SETCHECK, (days >> d & 1) ? BST_CHECKED : BST_UNCHECKED, 0);
}

// A text set by the controller, which runs the change handler itself.
void Tfm_alset::SetQuietly(HWND edit, const std::string& text) {
    // quiet_ is raised only while the text is being set, so it is up for the change notice the
    // edit sends during the set and down again for anything the user types afterwards.
    quiet_ = true;
    ui::SetText(edit, W(text));
    quiet_ = false;
}

void Tfm_alset::ApplyLayout(const ModeLayout& l) {
    const int rest = l.restControls ? SW_SHOW : SW_HIDE;
    // The spin buttons and the music browse button are shown and hidden along with their editors.
    // An empty caption, filter or title keeps the previous one, so musicFilter_ and musicTitle_
    // hold whatever the last layout that set them gave.
    for (size_t c : {labmplay, mplay, labirmts, irmts, irmtsSpin, labiwrmts, iwrmts, iwrmtsSpin})
        ShowWindow(c_[c], rest);
    const int run = l.runControls ? SW_SHOW : SW_HIDE;
    for (size_t c : {labsrun, srunprg, srunprgBrowse}) ShowWindow(c_[c], run);
    if (!l.labsrunCaption.empty()) {
        ui::SetText(c_[labsrun], W(l.labsrunCaption));
        ui::FitLabelWidth(c_[labsrun]);
    }
    if (!l.filter.empty()) musicFilter_ = l.filter;
    if (!l.title.empty()) musicTitle_ = l.title;
}

void Tfm_alset::ApplyDesignLayout() { ApplyLayout(DesignLayout()); }

// ---------------------------------------------------------------------------
// Previews.
void Tfm_alset::ClearPreview() {
    // The control is given nullptr along with the clear, so it is not left pointing at a picture
    // that has been released.
    picture_.Clear();
    SetPicture(c_[Imgpic], nullptr);
}

bool Tfm_alset::LoadPreview(const std::string& path) {
    // The file is loaded into a local first: a failed load leaves picture_ and the shown preview
    // as they were.
    Picture p;
    if (!p.LoadFile(path)) return false;
    picture_ = std::move(p);
    SetPicture(c_[Imgpic], &picture_);
    return true;
}

Outcome Tfm_alset::OpenMusic(const std::string& path) {
    // The player buttons are updated after every open, failed ones included, so that they follow
    // IsOpen whatever the outcome.
    Outcome opened = player_.Open(path);
    EnablePlayer();
    return opened;
}

void Tfm_alset::EnablePlayer() {
    for (size_t b : {mplayPlay, mplayPause, mplayStop}) {
        EnableWindow(c_[b], player_.IsOpen());
        InvalidateRect(c_[b], nullptr, FALSE);
    }
}

// ---------------------------------------------------------------------------
// Toolbar and pages.
bool Tfm_alset::SaveEnabled() const { return SendMessageW(c_[ToolBar1], TB_ISBUTTONENABLED, id::kBbsvset, 0) != 0; }
void Tfm_alset::SetSaveEnabled(bool enabled) {
    // TB_ENABLEBUTTON reads the new state from the low word of lParam.
    SendMessageW(c_[ToolBar1], TB_ENABLEBUTTON, id::kBbsvset, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void Tfm_alset::ShowElevatedSave(bool shown) { ShowWindow(c_[bbsvadmin], shown ? SW_SHOW : SW_HIDE); }

void Tfm_alset::SetBusy(bool busy) {
    // The keyboard comes back to where it was once the window takes input
    // again (WM_ACTIVATE).
    EnableWindow(Handle(), busy ? FALSE : TRUE);
    // Focus goes back only when the window is enabled again; while it is busy, nothing in it takes
    // input.
    if (!busy) RestoreFocus();
}

// The pause editor is read by the same rules as the spin editors, with the same 0..300 limit.
int Tfm_alset::PauseMinutes() const { return SpinValueFromText(U(ui::GetText(c_[edstopm]))); }

std::string Tfm_alset::PasswordText(int index) const {
    const size_t e[] = {edpwd0, edpwd1, edpwd2};
    // An index outside 0..2 reads the first box, so 5 gives the edpwd0 text instead of reading
    // past the array.
    return U(ui::GetText(c_[e[index < 0 || index > 2 ? 0 : index]]));
}

bool Tfm_alset::AutostartTicked() const { return SendMessageW(c_[chregauto], BM_GETCHECK, 0, 0) == BST_CHECKED; }
void Tfm_alset::SetAutostartTicked(bool ticked) {
    SendMessageW(c_[chregauto], BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}
void Tfm_alset::SetAutostartEnabled(bool enabled) { EnableWindow(c_[chregauto], enabled ? TRUE : FALSE); }
void Tfm_alset::SetAutostartMachineWide(bool machineWide) {
    ui::SetText(c_[chregauto], machineWide ? kChregautoMachineCaption : kDesign[chregauto].text);
}

// ---------------------------------------------------------------------------
// Record page. The list is virtual: it asks for the text of the rows it
// shows, so a long record lists at once.
bool Tfm_alset::RecordAllTicked() const { return SendMessageW(c_[rball], BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The rows are converted to UTF-16 once, here, so that each cell request only copies. Selection is
// cleared on every row (index -1), focus goes to row 0 and the list scrolls to it, and the repaint
// shows the new texts.
void Tfm_alset::SetRecordRows(std::vector<RecordRow> rows, const std::string& caption) {
    logRows_.clear();
    logRows_.reserve(rows.size());
    for (const RecordRow& r : rows) logRows_.push_back({W(r.time), W(r.event), W(r.details)});
    SendMessageW(c_[lvlog], LVM_SETITEMCOUNT, static_cast<WPARAM>(logRows_.size()), 0);
    if (!logRows_.empty()) {
        ListView_SetItemState(c_[lvlog], -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_SetItemState(c_[lvlog], 0, LVIS_FOCUSED, LVIS_FOCUSED);
        SendMessageW(c_[lvlog], LVM_ENSUREVISIBLE, 0, FALSE);
    }
    InvalidateRect(c_[lvlog], nullptr, TRUE);
    ui::SetText(c_[labLogCount], W(caption));
}

void Tfm_alset::RecordCell(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    // The buffer is set to empty text first, so any early return below leaves a blank cell rather
    // than what the buffer held before.
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    item.pszText[0] = L'\0';
    if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= logRows_.size() || item.iSubItem < 0 ||
        item.iSubItem >= kLogColumnCount)
        return;
    const std::wstring& text = logRows_[static_cast<size_t>(item.iItem)][static_cast<size_t>(item.iSubItem)];
    // At most cchTextMax - 1 characters are copied, plus the terminator: with cchTextMax 260, a
    // 300-character text shows its first 259.
    const size_t n = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
    text.copy(item.pszText, n);
    item.pszText[n] = L'\0';
}

void Tfm_alset::Notice(const std::string& text) { ShowNotice(ctx_, Handle(), text); }
void Tfm_alset::ErrorBox(const std::string& text) { ShowErrorBox(Handle(), W(text)); }

// ---------------------------------------------------------------------------
// Browse buttons: the file chosen goes into the editor as if typed, so its
// change handler runs.
void Tfm_alset::Browse(HWND edit, const std::string& filter, const wchar_t* title) {
    // The dialog opens at whatever the controller takes as the file name of the editor's text; the
    // "|" filter is turned into NUL-separated pairs. If the dialog is cancelled, the editor is
    // left unchanged.
    const std::wstring current = W(controller_.FileNameOf(U(ui::GetText(edit))));
    if (const auto chosen = ui::BrowseForFile(Handle(), W(FilterForDialog(filter)), current, title))
        ui::SetText(edit, *chosen);
}

// A null title leaves the dialog with its own default title.
void Tfm_alset::BrowsePicture() { Browse(c_[srmpic], "所有文件 (*.*)|*.*", nullptr); }

void Tfm_alset::BrowseMusic() {
    // The wide title is kept in a local so that its pointer stays valid for the whole Browse call.
    const std::wstring title = W(musicTitle_);
    Browse(c_[srunprg], musicFilter_, title.c_str());
}

} // namespace bemo
