// The settings dialog `Tfm_alset`: its window, set-up and layout, and its
// events, each handed to the controller's handler of the same name.
#include "alset/alset.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alset/alset_design.h"
#include "alset/alset_form.h"
#include "alset/alset_ids.h"
#include "data/slot_values.h"
#include "platform/settings_file.h"
#include "resources/resource_ids.h"
#include "ui/controls.h"
#include "ui/dialog_loop.h"
#include "ui/list_view.h"
#include "windows/passwd.h"
#include "windows/picture_box.h"

namespace bemo {

using namespace alset_design;

Tfm_alset::Tfm_alset(AppContext& ctx)
    : ctx_(ctx), system_(ctx.exePath), controller_(*ctx.data, *this, system_, ctx.args) {}

// The window goes while the form is whole, so its WM_DESTROY runs here
// whoever holds the form; the image list, bitmaps and icons it showed go
// after it.
Tfm_alset::~Tfm_alset() { Destroy(); }

bool Tfm_alset::Make() {
    ui::FormDesign form;
    form.className = L"Tfm_alset";
    form.caption = L"青禾定时设置";
    form.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    form.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    form.x = kFormX;
    form.y = kFormY;
    form.clientW = kClientW;
    form.clientH = kClientH;
    form.give = kListH - kListMinH;
    if (!RegisterPictureBox(ctx_.instance) || !Create(ctx_.instance, form)) return false;
    c_ = ui::CreateControls(Handle(), kDesign.data(), kDesign.size(), kFormFont, Dpi());
    for (HWND h : c_)
        if (!h) return false;
    system_.SetOwner(Handle());
    // The shield of a command that asks the system for administrator rights.
    SendMessageW(c_[bbsvadmin], BCM_SETSHIELD, 0, TRUE);
    SetupPageControl();
    SetupList();
    SetupEditors();
    SetupToolBar();
    SetupRecordPage();
    // Tab meets the controls as a reader does.
    for (size_t container : {EditorPanel, TabSheet2, TabSheet3, TabSheet4}) ui::SortChildrenInReadingOrder(c_[container]);
    LayOut();
    return true;
}

bool Tfm_alset::Show() {
    controller_.FormShow();
    if (closing_) {
        // "/auto": the sequence has done all there was to do.
        Destroy();
        return false;
    }
    if (!Handle()) return false;
    ShowWindow(Handle(), SW_SHOWNORMAL);
    SetForegroundWindow(Handle());
    SetFocus(FirstEditor());
    return true;
}

// ---------------------------------------------------------------------------
// Set-up.
void Tfm_alset::SetupPageControl() {
    for (size_t p : {TabSheet1, TabSheet2, TabSheet3, TabSheet4})
        SetWindowPos(c_[p], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Everything that depends on the DPI: the design's places and fonts, the
// page control, the list's columns, the image list, the toolbar and the
// check marks; the list gives way when the window was made lower than the
// design for a small screen.
void Tfm_alset::LayOut() {
    ui::LayOutControls(c_, kDesign.data(), kDesign.size(), kFormFont, Dpi());
    RECT client;
    GetClientRect(Handle(), &client);
    SetWindowPos(c_[pctr], nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    listGive_ = std::max(0, Scale(kClientH) - static_cast<int>(client.bottom));
    SendMessageW(c_[pctr], TCM_SETITEMSIZE, 0, MAKELPARAM(0, Scale(kTabHeight)));

    // ImageList1 from the drawing of the nearest scale at or above the
    // form's; the one it replaces goes once the list and toolbar have let
    // it go.
    win::ImageListHandle old = std::move(images_);
    const int scale = static_cast<int>(ui::PictureScaleFor(kImageSize, Dpi()));
    images_.Reset(ImageListOf(LoadImageStrip(ctx_.instance, IDG_ALSET_IMAGES + scale,
                                             IDG_ALSET_IMAGES + IDG_STRIP_ALPHA + scale, Scale(kImageSize))));
    SendMessageW(c_[aview], LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_.Get()));
    ui::ListView list(c_[aview]);
    for (int i = 0; i < kColumnCount; ++i) list.SetColumnWidth(i, Scale(kColumns[i].width));
    ui::ListView log(c_[lvlog]);
    for (int i = 0; i < kLogColumnCount; ++i) log.SetColumnWidth(i, Scale(kLogColumns[i].width));
    LayOutToolBar();
    old.Reset();

    for (size_t l : {labMode, labDtm1, labDtm2, labIbrmts, labirmts, labiwrmts, labSrmpic, labsrun, labSremind,
                     labmplay, labWeekdays, Label4, labPwd0, labPwd1, labPwd2})
        ui::FitLabelWidth(c_[l]);
    win::BitmapHandle oldTick = std::move(tick_);
    tick_.Reset(ui::CreateCheckMarkBitmap(Dpi()));
    for (size_t b : {bbstop, bbpwd})
        SendMessageW(c_[b], BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(tick_.Get()));
    oldTick.Reset();
    SetIcons();
    if (placed_) PlacePages();
}

// The window's icons at the sizes of its DPI: the 16-colour drawing of the
// settings icon made for that size.
void Tfm_alset::SetIcons() {
    const int sizes[2] = {ui::SystemMetric(SM_CXICON, Dpi()), ui::SystemMetric(SM_CXSMICON, Dpi())};
    const WPARAM kinds[2] = {ICON_BIG, ICON_SMALL};
    for (int i = 0; i < 2; ++i) {
        win::IconHandle icon(static_cast<HICON>(
            LoadImageW(ctx_.instance, MAKEINTRESOURCEW(IDI_ALSET), IMAGE_ICON, sizes[i], sizes[i], 0)));
        if (!icon) continue;
        SendMessageW(Handle(), WM_SETICON, kinds[i], reinterpret_cast<LPARAM>(icon.Get()));
        icons_[i] = std::move(icon); // the one it replaces goes now
    }
}

void Tfm_alset::SetupList() {
    SendMessageW(c_[aview], LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    ui::ListView list(c_[aview]);
    for (const Column& column : kColumns) list.AddColumn(column.caption, Scale(column.width));
}

void Tfm_alset::SetupRecordPage() {
    SendMessageW(c_[lvlog], LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    ui::ListView log(c_[lvlog]);
    for (const Column& column : kLogColumns) log.AddColumn(column.caption, Scale(column.width));
    SendMessageW(c_[rbweek], BM_SETCHECK, BST_CHECKED, 0); // the last week first
}

void Tfm_alset::SetupEditors() {
    for (const wchar_t* item : kModeItems) SendMessageW(c_[mode], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageW(c_[mode], CB_SETCURSEL, AM_REMIND, 0); // design value 休息
    for (size_t t : {dtm1, dtm2}) SendMessageW(c_[t], DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"HH:mm:ss"));
    SetTimes(TimeOfDay(9, 22, 33), TimeOfDay(9, 22, 33));
    for (size_t s : {ibrmtsSpin, irmtsSpin, iwrmtsSpin, edstopmSpin}) {
        SendMessageW(c_[s], UDM_SETRANGE32, kSpinMin, kSpinMax);
        SendMessageW(c_[s], UDM_SETPOS32, 0, 60);
    }
    for (size_t e : {ibrmts, irmts, iwrmts, edstopm}) SendMessageW(c_[e], EM_LIMITTEXT, kSpinMaxChars, 0);
    SetWeekdaysTicked(kEveryDay); // as a new entry starts
    ApplyDesignLayout();
    EnablePlayer();
}

void Tfm_alset::SetupToolBar() {
    HWND tb = c_[ToolBar1];
    SendMessageW(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    std::vector<TBBUTTON> buttons;
    for (const ToolDesign& t : kTools) {
        TBBUTTON b{};
        if (t.command == 0) {
            b.iBitmap = Scale(t.image);
            b.fsStyle = BTNS_SEP;
        } else {
            b.iBitmap = t.image;
            b.idCommand = t.command;
            b.fsState = t.enabled ? TBSTATE_ENABLED : 0;
            b.fsStyle = BTNS_BUTTON;
            b.iString = reinterpret_cast<INT_PTR>(t.caption);
        }
        buttons.push_back(b);
    }
    SendMessageW(tb, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
}

// The toolbar's images, separators and buttons at the form's DPI.
void Tfm_alset::LayOutToolBar() {
    HWND tb = c_[ToolBar1];
    SendMessageW(tb, TB_SETBITMAPSIZE, 0, MAKELPARAM(Scale(kImageSize), Scale(kImageSize)));
    SendMessageW(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_.Get()));
    for (size_t i = 0; i < std::size(kTools); ++i) {
        if (kTools[i].command != 0) continue;
        TBBUTTONINFOW info{};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_BYINDEX | TBIF_SIZE;
        info.cx = static_cast<WORD>(Scale(kTools[i].image));
        SendMessageW(tb, TB_SETBUTTONINFOW, i, reinterpret_cast<LPARAM>(&info));
    }
    SendMessageW(tb, TB_SETBUTTONWIDTH, 0, MAKELPARAM(Scale(kToolButtonW), Scale(kToolButtonW)));
    SendMessageW(tb, TB_SETBUTTONSIZE, 0, MAKELPARAM(Scale(kToolButtonW), Scale(kToolButtonH)));
    SendMessageW(tb, TB_AUTOSIZE, 0, 0);
}

// ---------------------------------------------------------------------------
// Pages.
void Tfm_alset::PlacePages() {
    RECT r;
    GetClientRect(c_[pctr], &r);
    if (TabCount() > 0) {
        SendMessageW(c_[pctr], TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    } else {
        InflateRect(&r, -Scale(4), -Scale(4));
    }
    for (size_t p : {TabSheet1, TabSheet2, TabSheet3, TabSheet4})
        SetWindowPos(c_[p], HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
    // The toolbar panel keeps to the bottom of the first page; the list is
    // lower by what the window had to give on a small screen.
    const int h = r.bottom - r.top;
    const int listH = Scale(kListH) - listGive_;
    SetWindowPos(c_[ToolPanel], nullptr, 0, h - Scale(kToolPanelH), r.right - r.left, Scale(kToolPanelH),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(c_[aview], nullptr, 0, 0, r.right - r.left, listH, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(c_[EditorPanel], nullptr, 0, listH, r.right - r.left, Scale(kEditorH),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The record list fills its page below the row of its controls.
    SetWindowPos(c_[lvlog], nullptr, 0, Scale(kLogListTop), r.right - r.left, std::max(0, h - Scale(kLogListTop)),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    placed_ = true;
}

int Tfm_alset::TabCount() const { return static_cast<int>(SendMessageW(c_[pctr], TCM_GETITEMCOUNT, 0, 0)); }

void Tfm_alset::AddTab(int page, const wchar_t* caption) {
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<wchar_t*>(caption);
    item.lParam = page;
    SendMessageW(c_[pctr], TCM_INSERTITEMW, TabCount(), reinterpret_cast<LPARAM>(&item));
}

void Tfm_alset::ActivatePage(int page) {
    activePage_ = page;
    const size_t pages[] = {TabSheet1, TabSheet2, TabSheet3, TabSheet4};
    for (int i = 0; i < 4; ++i) ShowWindow(c_[pages[i]], i == page ? SW_SHOW : SW_HIDE);
    if (page == kPageRecord) controller_.RecordPageShow();
}

void Tfm_alset::OnTabChange() {
    const int sel = static_cast<int>(SendMessageW(c_[pctr], TCM_GETCURSEL, 0, 0));
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    if (sel >= 0 && SendMessageW(c_[pctr], TCM_GETITEMW, sel, reinterpret_cast<LPARAM>(&item)))
        ActivatePage(static_cast<int>(item.lParam));
}

// ---------------------------------------------------------------------------
// Events.
void Tfm_alset::OpenClock(HWND editor) {
    clock_ = ui::MakeWindow<ClockPopup>();
    if (!clock_->Open(ctx_.instance, Handle(), editor, kFormFont)) clock_.reset();
}

// Owner-drawn buttons: the player's three and the clock buttons.
void Tfm_alset::DrawButton(const DRAWITEMSTRUCT& d) {
    switch (d.CtlID) {
    case id::kMplayPlay: ui::DrawMediaButton(d, ui::MediaGlyph::Play, 4, Dpi()); return;
    case id::kMplayPause: ui::DrawMediaButton(d, ui::MediaGlyph::Pause, 4, Dpi()); return;
    case id::kMplayStop: ui::DrawMediaButton(d, ui::MediaGlyph::Stop, 4, Dpi()); return;
    default: DrawClockButton(d, Dpi()); return;
    }
}

LRESULT Tfm_alset::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        if (OnCommand(LOWORD(wp), HIWORD(wp))) return 0;
        break;
    case WM_NOTIFY: {
        const NMHDR* n = reinterpret_cast<const NMHDR*>(lp);
        if (n->hwndFrom == c_[aview] && n->code == NM_CLICK) {
            controller_.aviewClick();
            return 0;
        }
        if (n->hwndFrom == c_[lvlog] && n->code == LVN_GETDISPINFOW) {
            RecordCell(*reinterpret_cast<NMLVDISPINFOW*>(lp));
            return 0;
        }
        if (n->hwndFrom == c_[pctr] && n->code == TCN_SELCHANGE) {
            OnTabChange();
            return 0;
        }
        break;
    }
    case kResumeListDrawing:
        ResumeListDrawing();
        return 0;
    case WM_DRAWITEM: {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (d->CtlType == ODT_BUTTON) {
            DrawButton(*d);
            return TRUE;
        }
        break;
    }
    case WM_ACTIVATE:
        // As a dialog box does: the control that had the keyboard gets it
        // back when the window is active again (after a notice, an error
        // box, the clock pop-up or another program).
        if (LOWORD(wp) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(Handle(), focus)) lastFocus_ = focus;
            break;
        }
        RestoreFocus();
        return 0;
    case DM_GETDEFID:
        // The 确认 of the page shown; the first page has none.
        if (activePage_ == kPagePause) return MAKELRESULT(id::kBbstop, DC_HASDEFID);
        if (activePage_ == kPagePassword) return MAKELRESULT(id::kBbpwd, DC_HASDEFID);
        return 0;
    case WM_DESTROY:
        player_.Close();
        if (clock_) clock_->Destroy();
        // The dialog is the process's main window: closing it ends the
        // process.
        PostQuitMessage(0);
        break;
    }
    return Default(msg, wp, lp);
}

// The first editor of the page shown: where the keyboard starts.
HWND Tfm_alset::FirstEditor() const {
    if (activePage_ == kPagePause) return c_[edstopm];
    if (activePage_ == kPagePassword) return c_[edpwd0];
    if (activePage_ == kPageRecord) return c_[lvlog];
    return c_[mode];
}

void Tfm_alset::RestoreFocus() {
    HWND f = lastFocus_;
    if (!f || !IsWindow(f) || !IsChild(Handle(), f) || !IsWindowVisible(f) || !IsWindowEnabled(f)) f = FirstEditor();
    SetFocus(f);
}

bool Tfm_alset::OnCommand(int cmd, int code) {
    switch (cmd) {
    case id::kMode:
        if (code == CBN_SELCHANGE) controller_.modeChange();
        return true;
    case id::kSrmpic:
        if (code == EN_CHANGE && !quiet_) controller_.srmpicChange();
        return true;
    case id::kSrunprg:
        if (code == EN_CHANGE && !quiet_) controller_.srunprgChange();
        return true;
    case id::kChregauto:
        if (code == BN_CLICKED) controller_.chregautoClick();
        return true;
    case id::kRbweek:
    case id::kRball:
        if (code == BN_CLICKED) controller_.RecordRangeClick();
        return true;
    }
    if (code != BN_CLICKED) return false;
    switch (cmd) {
    case id::kToolButton1:
        controller_.ToolButton1Click();
        return true;
    case id::kBbdelset:
        controller_.bbdelsetClick();
        return true;
    case id::kToolButton3:
        controller_.ToolButton3Click();
        return true;
    case id::kBbsvset:
        if (SaveEnabled()) controller_.bbsvsetClick();
        return true;
    case id::kToolButton5:
        controller_.ToolButton5Click();
        return true;
    case id::kBbsvadmin:
        if (IsWindowVisible(c_[bbsvadmin])) controller_.bbsvadminClick();
        return true;
    case id::kBbeveryday:
        controller_.bbeverydayClick();
        return true;
    case id::kBbworkdays:
        controller_.bbworkdaysClick();
        return true;
    case id::kBbweekend:
        controller_.bbweekendClick();
        return true;
    case id::kBbstop:
        if (activePage_ == kPagePause) controller_.bbstopClick();
        return true;
    case id::kBbpwd:
        if (activePage_ == kPagePassword) controller_.bbpwdClick();
        return true;
    case id::kBbopenlog:
        controller_.bbopenlogClick();
        return true;
    case id::kSrmpicBrowse:
        BrowsePicture();
        return true;
    case id::kSrunprgBrowse:
        BrowseMusic();
        return true;
    case id::kDtm1Clock:
        OpenClock(c_[dtm1]);
        return true;
    case id::kDtm2Clock:
        OpenClock(c_[dtm2]);
        return true;
    case id::kMplayPlay:
        player_.Play();
        return true;
    case id::kMplayPause:
        player_.Pause();
        return true;
    case id::kMplayStop:
        player_.Stop();
        return true;
    }
    return false;
}

namespace {

// `alset /elevated "<file>"`, started with administrator rights by a
// dialog that could not save: the password as for the dialog, then the
// file's entries into the settings file; the exit code tells the dialog
// what came of it. No settings dialog opens here.
void RunElevatedSave(AppContext& ctx) {
    const std::optional<std::string> file = ElevatedSaveFile(ctx.args);
    if (!file) {
        ctx.exitCode = ExitCodeOf(ElevatedResult::Failed);
        return;
    }
    ShowPasswordDialog(ctx, nullptr);
    win::SettingsFile entries = win::SettingsFile::AtPath(*file);
    ctx.exitCode = ExitCodeOf(SaveElevated(*ctx.data, ctx.data->ReadSlot(), entries));
}

} // namespace

// Mode "alset": the password first (unless "/auto"), then the dialog and
// its message loop until it closes.
void RunSettingsDialog(AppContext& ctx) {
    if (IsElevatedSave(ctx.args)) {
        RunElevatedSave(ctx);
        return;
    }
    if (SettingsNeedPassword(ctx.args)) {
        ShowPasswordDialog(ctx, nullptr);
        // Only an accepted password opens the dialog; the slot keeps the
        // password dialog's answer for whoever started this process.
        const int32_t answer = ctx.data->ReadSlot();
        if (answer == slot::kRefused)
            ctx.data->Record().Write(event::kPasswordWrong,
                                     ctx.args.Arg(2) == "1" ? where::kPause : where::kSettings);
        if (answer != slot::kAccepted) return;
    }
    auto form = ui::MakeWindow<Tfm_alset>(ctx);
    if (!form->Make() || !form->Show()) return;
    ui::RunDialogLoop(form->Handle());
}

} // namespace bemo
