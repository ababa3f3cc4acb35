// The settings dialog `Tfm_alset`. The window implements the controller's
// view and hands every event to the controller's handler of the same name.
#include "alset/alset.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alset/alset_controller.h"
#include "alset/alset_ids.h"
#include "alset/clock_popup.h"
#include "data/slot_values.h"
#include "picture/picture.h"
#include "platform/media_player.h"
#include "platform/text.h"
#include "resources/resource_ids.h"
#include "ui/controls.h"
#include "ui/window.h"
#include "windows/passwd.h"
#include "windows/picture_box.h"
#include "windows/remind.h"

namespace bemo {

namespace {

namespace id = alset_ids;

const ui::FontSpec kFormFont{L"宋体", 14, false, false, GB2312_CHARSET};

// Design: caption "青禾定时设置", at 152, 122, client 685 x 494.
constexpr int kFormX = 152, kFormY = 122, kClientW = 685, kClientH = 494;
constexpr int kTabHeight = 20;
// First page: the list above, the editor panel, the toolbar panel below.
constexpr int kListH = 256, kEditorH = 158, kToolPanelH = 56;
// On a screen too small for the design the list gives way, down to this
// height (its header and a few rows).
constexpr int kListMinH = 100;
constexpr int kToolButtonW = 91, kToolButtonH = 37;
// The images of ImageList1: 16 x 16 design pixels.
constexpr int kImageSize = 16;

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kRunValue[] = L"zedororo";

// Indexes into the design table.
enum Control : size_t {
    pctr,
    TabSheet1,
    TabSheet2,
    TabSheet3,
    aview,
    EditorPanel,
    ToolPanel,
    ToolBar1,
    labMode,
    mode,
    bstop,
    labDtm1,
    dtm1,
    dtm1Clock,
    labDtm2,
    dtm2,
    dtm2Clock,
    labIbrmts,
    ibrmts,
    ibrmtsSpin,
    labirmts,
    irmts,
    irmtsSpin,
    labiwrmts,
    iwrmts,
    iwrmtsSpin,
    labSrmpic,
    srmpic,
    srmpicBrowse,
    Imgpic,
    labsrun,
    srunprg,
    srunprgBrowse,
    labSremind,
    sremind,
    labmplay,
    mplay,
    mplayPlay,
    mplayPause,
    mplayStop,
    Label4,
    edstopm,
    edstopmSpin,
    bbstop,
    chregauto,
    labPwd0,
    edpwd0,
    labPwd1,
    edpwd1,
    labPwd2,
    edpwd2,
    bbpwd,
    kControlCount
};

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kSpinEdit = kEdit | ES_NUMBER;
constexpr DWORD kUpDown = WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
constexpr DWORD kTimeEdit = WS_VISIBLE | WS_TABSTOP | DTS_TIMEFORMAT;
constexpr DWORD kPage = WS_CLIPCHILDREN;
constexpr int kPanel = static_cast<int>(EditorPanel);

// The pages' places are set from the page control's display area.
const ui::ControlSpec kDesign[kControlCount] = {
    {WC_TABCONTROLW, id::kPctr, L"", 0, 0, kClientW, kClientH, WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP},
    {ui::kPanelClass, id::kTabSheet1, nullptr, 4, 24, 677, 466, kPage, WS_EX_CONTROLPARENT},
    {ui::kPanelClass, id::kTabSheet2, nullptr, 4, 24, 677, 466, kPage, WS_EX_CONTROLPARENT},
    {ui::kPanelClass, id::kTabSheet3, nullptr, 4, 24, 677, 466, kPage, WS_EX_CONTROLPARENT},
    // First page.
    {WC_LISTVIEWW, id::kAview, L"", 0, 0, 677, kListH,
     WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS, WS_EX_CLIENTEDGE,
     nullptr, TabSheet1},
    {ui::kPanelClass, id::kEditorPanel, nullptr, 0, kListH, 677, kEditorH, WS_VISIBLE, WS_EX_CONTROLPARENT, nullptr,
     TabSheet1},
    {ui::kPanelClass, id::kToolPanel, nullptr, 0, kListH + kEditorH, 677, kToolPanelH, WS_VISIBLE,
     WS_EX_CONTROLPARENT, nullptr, TabSheet1},
    {TOOLBARCLASSNAMEW, id::kToolBar, L"", 0, 8, 677, 44,
     WS_VISIBLE | WS_TABSTOP | TBSTYLE_FLAT | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, nullptr,
     ToolPanel},
    // The editors, in the editor panel.
    {L"STATIC", id::kLabelStatic, L"定时类型: ", 16, 12, 72, 14, kLabel, 0, nullptr, kPanel},
    {WC_COMBOBOXW, id::kMode, L"", 88, 8, 113, 200, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
     nullptr, kPanel},
    {L"BUTTON", id::kBstop, L"启用否", 304, 8, 65, 17, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, nullptr, kPanel},
    {L"STATIC", id::kLabelStatic, L"起始时间: ", 16, 36, 72, 14, kLabel, 0, nullptr, kPanel},
    {DATETIMEPICK_CLASSW, id::kDtm1, L"", 88, 32, 93, 22, kTimeEdit, 0, nullptr, kPanel},
    {L"BUTTON", id::kDtm1Clock, L"", 181, 32, 20, 22, WS_VISIBLE | BS_OWNERDRAW, 0, nullptr, kPanel},
    {L"STATIC", id::kLabelStatic, L"终止时间: ", 304, 36, 72, 14, kLabel, 0, nullptr, kPanel},
    {DATETIMEPICK_CLASSW, id::kDtm2, L"", 376, 32, 93, 22, kTimeEdit, 0, nullptr, kPanel},
    {L"BUTTON", id::kDtm2Clock, L"", 469, 32, 20, 22, WS_VISIBLE | BS_OWNERDRAW, 0, nullptr, kPanel},
    {L"STATIC", id::kLabelStatic, L"提前提醒(分):", 16, 59, 96, 14, kLabel, 0, nullptr, kPanel},
    {L"EDIT", id::kIbrmts, L"60", 112, 54, 89, 22, kSpinEdit, WS_EX_CLIENTEDGE, nullptr, kPanel},
    {UPDOWN_CLASSW, id::kIbrmtsSpin, L"", 0, 0, 0, 0, kUpDown, 0, nullptr, kPanel},
    {L"STATIC", id::kLabirmts, L"休息时间(分):", 16, 83, 96, 14, kLabel, 0, nullptr, kPanel},
    {L"EDIT", id::kIrmts, L"60", 112, 78, 89, 22, kSpinEdit, WS_EX_CLIENTEDGE, nullptr, kPanel},
    {UPDOWN_CLASSW, id::kIrmtsSpin, L"", 0, 0, 0, 0, kUpDown, 0, nullptr, kPanel},
    {L"STATIC", id::kLabiwrmts, L"轮流等待(分):", 304, 83, 96, 14, kLabel, 0, nullptr, kPanel},
    {L"EDIT", id::kIwrmts, L"60", 400, 78, 89, 22, kSpinEdit, WS_EX_CLIENTEDGE, nullptr, kPanel},
    {UPDOWN_CLASSW, id::kIwrmtsSpin, L"", 0, 0, 0, 0, kUpDown, 0, nullptr, kPanel},
    {L"STATIC", id::kLabelStatic, L"提醒图像: ", 304, 59, 72, 14, kLabel, 0, nullptr, kPanel},
    {L"EDIT", id::kSrmpic, L"", 376, 54, 92, 19, kEdit, WS_EX_CLIENTEDGE, nullptr, kPanel},
    {L"BUTTON", id::kSrmpicBrowse, L"...", 468, 54, 21, 19, WS_VISIBLE | WS_TABSTOP, 0, nullptr, kPanel},
    {kPictureClass, id::kImgpic, nullptr, 504, 4, 169, 93, WS_VISIBLE | kPictureFit, 0, nullptr, kPanel},
    {L"STATIC", id::kLabsrun, L"运行程序: ", 16, 107, 72, 14, kLabel, 0, nullptr, kPanel},
    {L"EDIT", id::kSrunprg, L"", 88, 102, 92, 19, kEdit | ES_READONLY, WS_EX_CLIENTEDGE, nullptr, kPanel},
    {L"BUTTON", id::kSrunprgBrowse, L"...", 180, 102, 21, 19, WS_VISIBLE | WS_TABSTOP, 0, nullptr, kPanel},
    {L"STATIC", id::kLabelStatic, L"提示信息: ", 232, 123, 72, 14, kLabel, 0, nullptr, kPanel},
    {L"EDIT", id::kSremind, L"", 304, 104, 369, 49,
     WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE, nullptr,
     kPanel},
    {L"STATIC", id::kLabmplay, L"试听音乐", 16, 131, 72, 14, kLabel, 0, nullptr, kPanel},
    {ui::kPanelClass, id::kMplay, nullptr, 88, 125, 85, 26, WS_VISIBLE, WS_EX_CONTROLPARENT, nullptr, kPanel},
    {L"BUTTON", id::kMplayPlay, L"", 0, 0, 28, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, nullptr, mplay},
    {L"BUTTON", id::kMplayPause, L"", 28, 0, 28, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, nullptr, mplay},
    {L"BUTTON", id::kMplayStop, L"", 56, 0, 29, 26, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, nullptr, mplay},
    // Pause page.
    {L"STATIC", id::kLabel4, L"暂停时间(分):", 160, 126, 96, 14, kLabel, 0, nullptr, TabSheet2},
    {L"EDIT", id::kEdstopm, L"60", 256, 120, 89, 22, kSpinEdit, WS_EX_CLIENTEDGE, nullptr, TabSheet2},
    {UPDOWN_CLASSW, id::kEdstopmSpin, L"", 0, 0, 0, 0, kUpDown, 0, nullptr, TabSheet2},
    {L"BUTTON", id::kBbstop, L"确认", 256, 192, 81, 33, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, nullptr,
     TabSheet2},
    // Password page.
    {L"BUTTON", id::kChregauto, L"自动运行", 168, 24, 145, 25, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, nullptr,
     TabSheet3},
    {L"STATIC", id::kLabelStatic, L"原密码:", 168, 70, 56, 14, kLabel, 0, nullptr, TabSheet3},
    {L"EDIT", id::kEdpwd0, L"", 224, 65, 145, 22, kEdit, WS_EX_CLIENTEDGE, nullptr, TabSheet3},
    {L"STATIC", id::kLabelStatic, L"新密码:", 168, 110, 56, 14, kLabel, 0, nullptr, TabSheet3},
    {L"EDIT", id::kEdpwd1, L"", 224, 105, 145, 22, kEdit, WS_EX_CLIENTEDGE, nullptr, TabSheet3},
    {L"STATIC", id::kLabelStatic, L"新密码:", 168, 150, 56, 14, kLabel, 0, nullptr, TabSheet3},
    {L"EDIT", id::kEdpwd2, L"", 224, 145, 145, 22, kEdit, WS_EX_CLIENTEDGE, nullptr, TabSheet3},
    {L"BUTTON", id::kBbpwd, L"确认", 288, 200, 81, 33, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, nullptr,
     TabSheet3},
};

// Entry list columns.
struct Column {
    const wchar_t* caption;
    int width;
};
constexpr Column kColumns[] = {
    {L"  定时类型", 90}, {L"启否", 50}, {L"起始时间", 80}, {L"终止时间", 80},
    {L"提前提醒", 80},   {L"休息时间", 80}, {L"轮流等待", 200},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

// Mode selector: position = mode.
constexpr const wchar_t* kModeItems[] = {L"*无*", L"休息", L"休眠", L"待机", L"关机", L"注销", L"重启", L"运行程序"};

// Toolbar: a separator of 25 pixels, 增加, 删除, a separator of 27 pixels,
// 修改确认, 保存退出, 重载设置. Images are ImageList1's.
struct ToolSpec {
    int command; // 0: separator
    int image;   // or the separator's width
    const wchar_t* caption;
    bool enabled;
};
constexpr ToolSpec kTools[] = {
    {0, 25, nullptr, true},
    {id::kToolButton1, 0, L"  增加  ", true},
    {id::kBbdelset, 1, L"  删除 ", true},
    {0, 27, nullptr, true},
    {id::kToolButton3, 2, L"  修改确认  ", true},
    {id::kBbsvset, 3, L"保存退出", false},
    {id::kToolButton5, 14, L"重载设置", true},
};

// UTF-8 <-> UTF-16 at the Win32 calls.
std::wstring W(const std::string& s) { return win::Widen(s); }
std::string U(const std::wstring& s) { return win::Narrow(s); }

// ---------------------------------------------------------------------------
// The system as the dialog needs it: files and the Run key.
class WinAlsetSystem final : public AlsetSystem {
public:
    explicit WinAlsetSystem(std::string exePath) : exePath_(std::move(exePath)) {}

    bool FileExists(const std::string& path) const override {
        if (path.empty()) return false;
        const DWORD a = GetFileAttributesW(W(path).c_str());
        return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
    }

    RunValue QueryRunValue() override {
        HKEY key = OpenRunKey();
        if (!key) return RunValue::Unavailable;
        const bool present = RegQueryValueExW(key, kRunValue, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        RegCloseKey(key);
        return present ? RunValue::Present : RunValue::Absent;
    }

    bool SetRunValue(bool present) override {
        HKEY key = OpenRunKey();
        if (!key) return false;
        LSTATUS st;
        if (present) {
            // The quoted full path of the running executable, no arguments.
            const std::wstring data = L"\"" + W(exePath_) + L"\"";
            st = RegSetValueExW(key, kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        } else {
            st = RegDeleteValueW(key, kRunValue);
            if (st == ERROR_FILE_NOT_FOUND) st = ERROR_SUCCESS; // already gone
        }
        RegCloseKey(key);
        return st == ERROR_SUCCESS;
    }

private:
    static HKEY OpenRunKey() {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return nullptr;
        return key;
    }

    std::string exePath_;
};

// Keyboard of the dialog and its clock pop-up (Tab, Enter, Esc): the
// process's message loop is the launcher's, so the dialog manager is
// reached through a message hook of this thread.
HHOOK g_keyHook = nullptr;
std::vector<HWND> g_dialogRoots;

LRESULT CALLBACK KeyHookProc(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && wp == PM_REMOVE) {
        MSG* m = reinterpret_cast<MSG*>(lp);
        if (m->message >= WM_KEYFIRST && m->message <= WM_KEYLAST && m->hwnd) {
            HWND root = GetAncestor(m->hwnd, GA_ROOT);
            for (HWND r : g_dialogRoots) {
                if (r == root && IsWindowEnabled(r) && IsDialogMessageW(r, m)) {
                    m->message = WM_NULL;
                    break;
                }
            }
        }
    }
    return CallNextHookEx(g_keyHook, code, wp, lp);
}

// ---------------------------------------------------------------------------
class Tfm_alset final : public ui::Window, private AlsetView {
public:
    explicit Tfm_alset(AppContext& ctx)
        : ctx_(ctx), system_(ctx.exePath), controller_(*ctx.data, *this, system_, ctx.args) {}

    ~Tfm_alset() override {
        Destroy();
        if (tick_) DeleteObject(tick_);
        if (images_) ImageList_Destroy(images_);
        for (HICON icon : icons_)
            if (icon) DestroyIcon(icon);
    }

    bool Make() {
        ui::FormSpec form;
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
        c_ = ui::CreateControls(Handle(), kDesign, kFormFont, Dpi());
        for (HWND h : c_)
            if (!h) return false;
        SetupPageControl();
        SetupList();
        SetupEditors();
        SetupToolBar();
        // Tab meets the controls as a reader does.
        for (size_t container : {EditorPanel, TabSheet2, TabSheet3}) ui::SortChildrenInReadingOrder(c_[container]);
        LayOut();
        if (!g_keyHook) g_keyHook = SetWindowsHookExW(WH_GETMESSAGE, KeyHookProc, nullptr, GetCurrentThreadId());
        g_dialogRoots.push_back(Handle());
        return true;
    }

    // The window is shown after its start-up sequence, unless that ended it.
    bool Show() {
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

private:
    // -----------------------------------------------------------------------
    // Set-up.
    void SetupPageControl() {
        for (size_t p : {TabSheet1, TabSheet2, TabSheet3})
            SetWindowPos(c_[p], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    // Everything that depends on the DPI: the design's places and fonts,
    // the page control, the list's columns, the image list, the toolbar and
    // the check marks; the list gives way when the window was made lower
    // than the design for a small screen.
    void LayOut() override {
        ui::LayOutControls(c_, kDesign, kFormFont, Dpi());
        RECT client;
        GetClientRect(Handle(), &client);
        SetWindowPos(c_[pctr], nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        listGive_ = std::max(0, Scale(kClientH) - static_cast<int>(client.bottom));
        SendMessageW(c_[pctr], TCM_SETITEMSIZE, 0, MAKELPARAM(0, Scale(kTabHeight)));

        HIMAGELIST old = images_;
        // ImageList1 from the drawing of the nearest scale at or above the form's.
        const int scale = static_cast<int>(ui::PictureScaleFor(kImageSize, Dpi()));
        images_ = ImageListOf(LoadImageStrip(ctx_.instance, IDG_ALSET_IMAGES + scale,
                                             IDG_ALSET_IMAGES + IDG_STRIP_ALPHA + scale, Scale(kImageSize)));
        SendMessageW(c_[aview], LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images_));
        for (int i = 0; i < kColumnCount; ++i)
            SendMessageW(c_[aview], LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), Scale(kColumns[i].width));
        LayOutToolBar();
        if (old) ImageList_Destroy(old);

        for (size_t l : {labMode, labDtm1, labDtm2, labIbrmts, labirmts, labiwrmts, labSrmpic, labsrun, labSremind,
                         labmplay, Label4, labPwd0, labPwd1, labPwd2})
            ui::FitLabelWidth(c_[l]);
        HBITMAP oldTick = tick_;
        tick_ = ui::CreateCheckMarkBitmap(Dpi());
        for (size_t b : {bbstop, bbpwd}) SendMessageW(c_[b], BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(tick_));
        if (oldTick) DeleteObject(oldTick);
        SetIcons();
        if (placed_) PlacePages();
    }

    // The window's icons at the sizes of its DPI: the 16-colour drawing of
    // the settings icon made for that size.
    void SetIcons() {
        const int sizes[2] = {ui::SystemMetric(SM_CXICON, Dpi()), ui::SystemMetric(SM_CXSMICON, Dpi())};
        const WPARAM kinds[2] = {ICON_BIG, ICON_SMALL};
        for (int i = 0; i < 2; ++i) {
            HICON icon = static_cast<HICON>(
                LoadImageW(ctx_.instance, MAKEINTRESOURCEW(IDI_ALSET), IMAGE_ICON, sizes[i], sizes[i], 0));
            if (!icon) continue;
            SendMessageW(Handle(), WM_SETICON, kinds[i], reinterpret_cast<LPARAM>(icon));
            if (icons_[i]) DestroyIcon(icons_[i]);
            icons_[i] = icon;
        }
    }

    void SetupList() {
        HWND lv = c_[aview];
        SendMessageW(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                     LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
        for (int i = 0; i < kColumnCount; ++i) {
            LVCOLUMNW col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            col.pszText = const_cast<wchar_t*>(kColumns[i].caption);
            col.cx = Scale(kColumns[i].width);
            col.iSubItem = i;
            SendMessageW(lv, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&col));
        }
    }

    void SetupEditors() {
        for (const wchar_t* item : kModeItems)
            SendMessageW(c_[mode], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SendMessageW(c_[mode], CB_SETCURSEL, AM_REMIND, 0); // design value 休息
        for (size_t t : {dtm1, dtm2}) {
            SendMessageW(c_[t], DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"HH:mm:ss"));
            SetTime(c_[t], TimeOfDay(9, 22, 33));
        }
        for (size_t s : {ibrmtsSpin, irmtsSpin, iwrmtsSpin, edstopmSpin}) {
            SendMessageW(c_[s], UDM_SETRANGE32, kSpinMin, kSpinMax);
            SendMessageW(c_[s], UDM_SETPOS32, 0, 60);
        }
        for (size_t e : {ibrmts, irmts, iwrmts, edstopm}) SendMessageW(c_[e], EM_LIMITTEXT, kSpinMaxChars, 0);
        ApplyDesignLayout();
        EnablePlayer();
    }

    void SetupToolBar() {
        HWND tb = c_[ToolBar1];
        SendMessageW(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        std::vector<TBBUTTON> buttons;
        for (const ToolSpec& t : kTools) {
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
    void LayOutToolBar() {
        HWND tb = c_[ToolBar1];
        SendMessageW(tb, TB_SETBITMAPSIZE, 0, MAKELPARAM(Scale(kImageSize), Scale(kImageSize)));
        SendMessageW(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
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

    // -----------------------------------------------------------------------
    // Pages.
    void PlacePages() {
        RECT r;
        GetClientRect(c_[pctr], &r);
        if (TabCount() > 0) {
            SendMessageW(c_[pctr], TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
        } else {
            InflateRect(&r, -Scale(4), -Scale(4));
        }
        for (size_t p : {TabSheet1, TabSheet2, TabSheet3})
            SetWindowPos(c_[p], HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
        // The toolbar panel keeps to the bottom of the first page; the list
        // is lower by what the window had to give on a small screen.
        const int h = r.bottom - r.top;
        const int listH = Scale(kListH) - listGive_;
        SetWindowPos(c_[ToolPanel], nullptr, 0, h - Scale(kToolPanelH), r.right - r.left, Scale(kToolPanelH),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(c_[aview], nullptr, 0, 0, r.right - r.left, listH, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(c_[EditorPanel], nullptr, 0, listH, r.right - r.left, Scale(kEditorH),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        placed_ = true;
    }

    int TabCount() const { return static_cast<int>(SendMessageW(c_[pctr], TCM_GETITEMCOUNT, 0, 0)); }

    void AddTab(int page, const wchar_t* caption) {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<wchar_t*>(caption);
        item.lParam = page;
        SendMessageW(c_[pctr], TCM_INSERTITEMW, TabCount(), reinterpret_cast<LPARAM>(&item));
    }

    void ActivatePage(int page) {
        activePage_ = page;
        const size_t pages[] = {TabSheet1, TabSheet2, TabSheet3};
        for (int i = 0; i < 3; ++i) ShowWindow(c_[pages[i]], i == page ? SW_SHOW : SW_HIDE);
    }

    void ShowScheduleAndPasswordPages() override {
        SendMessageW(c_[pctr], TCM_DELETEALLITEMS, 0, 0);
        AddTab(kPageSchedule, L" 定时设置 ");
        AddTab(kPagePassword, L" 修改密码 ");
        SendMessageW(c_[pctr], TCM_SETCURSEL, 0, 0);
        PlacePages();
        ActivatePage(kPageSchedule);
    }

    void ShowSinglePage(int page) override {
        SendMessageW(c_[pctr], TCM_DELETEALLITEMS, 0, 0);
        PlacePages();
        ActivatePage(page);
    }

    void OnTabChange() {
        const int sel = static_cast<int>(SendMessageW(c_[pctr], TCM_GETCURSEL, 0, 0));
        TCITEMW item{};
        item.mask = TCIF_PARAM;
        if (sel >= 0 && SendMessageW(c_[pctr], TCM_GETITEMW, sel, reinterpret_cast<LPARAM>(&item)))
            ActivatePage(static_cast<int>(item.lParam));
    }

    void CloseWindow() override {
        closing_ = true;
        PostMessageW(Handle(), WM_CLOSE, 0, 0);
    }

    // -----------------------------------------------------------------------
    // Rows.
    // The list is not redrawn while it is emptied and refilled (a refill of
    // many rows would otherwise repaint at every row); drawing resumes once
    // the command that fills it has returned.
    void ClearRows() override {
        if (!redrawPending_) {
            SendMessageW(c_[aview], WM_SETREDRAW, FALSE, 0);
            redrawPending_ = PostMessageW(Handle(), kResumeListDrawing, 0, 0) != FALSE;
            if (!redrawPending_) SendMessageW(c_[aview], WM_SETREDRAW, TRUE, 0);
        }
        SendMessageW(c_[aview], LVM_DELETEALLITEMS, 0, 0);
    }
    static constexpr UINT kResumeListDrawing = WM_APP + 41;
    bool redrawPending_ = false;

    int RowCount() const { return static_cast<int>(SendMessageW(c_[aview], LVM_GETITEMCOUNT, 0, 0)); }

    void AppendRow(const RowContent& row) override {
        const int index = RowCount();
        std::wstring caption = W(row.caption);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = index;
        item.pszText = caption.data();
        item.iImage = row.image;
        const int at = static_cast<int>(SendMessageW(c_[aview], LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        if (at >= 0) SetCells(at, row);
    }

    void SetRow(size_t index, const RowContent& row) override {
        std::wstring caption = W(row.caption);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = static_cast<int>(index);
        item.pszText = caption.data();
        item.iImage = row.image;
        SendMessageW(c_[aview], LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        SetCells(static_cast<int>(index), row);
    }

    // The cells after the caption; the columns beyond them are emptied.
    void SetCells(int index, const RowContent& row) {
        for (int col = 1; col < kColumnCount; ++col) {
            const size_t i = static_cast<size_t>(col - 1);
            std::wstring text = i < row.cells.size() ? W(row.cells[i].text) : std::wstring();
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = index;
            item.iSubItem = col;
            item.pszText = text.data();
            item.iImage = i < row.cells.size() ? row.cells[i].image : -1;
            SendMessageW(c_[aview], LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }

    void RemoveRow(size_t index) override { SendMessageW(c_[aview], LVM_DELETEITEM, index, 0); }

    int SelectedRow() const override {
        return static_cast<int>(SendMessageW(c_[aview], LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }

    int FocusedRow() const override {
        return static_cast<int>(SendMessageW(c_[aview], LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    }

    void SelectAndFocusRow(size_t index) override {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(c_[aview], LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
        SendMessageW(c_[aview], LVM_ENSUREVISIBLE, index, FALSE);
    }

    // -----------------------------------------------------------------------
    // Editors.
    int ModePosition() const override { return static_cast<int>(SendMessageW(c_[mode], CB_GETCURSEL, 0, 0)); }
    void SetModePosition(int position) override { SendMessageW(c_[mode], CB_SETCURSEL, position, 0); }

    bool EnabledTicked() const override { return SendMessageW(c_[bstop], BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void SetEnabledTicked(bool ticked) override {
        SendMessageW(c_[bstop], BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    static double GetTime(HWND picker) {
        SYSTEMTIME st{};
        if (SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) return 0;
        return TimeOfDay(st.wHour, st.wMinute, st.wSecond);
    }
    static void SetTime(HWND picker, double t) {
        SYSTEMTIME st{};
        GetLocalTime(&st); // the date plays no part
        const Hms x = SplitTimeOfDay(t);
        st.wHour = static_cast<WORD>(x.h);
        st.wMinute = static_cast<WORD>(x.m);
        st.wSecond = static_cast<WORD>(x.s);
        st.wMilliseconds = 0;
        SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    }
    double Time1() const override { return GetTime(c_[dtm1]); }
    double Time2() const override { return GetTime(c_[dtm2]); }
    void SetTimes(double t1, double t2) override {
        SetTime(c_[dtm1], t1);
        SetTime(c_[dtm2], t2);
    }

    HWND SpinEdit(Spin s) const {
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
    int SpinValue(Spin s) const override { return SpinValueFromText(U(ui::GetText(SpinEdit(s)))); }
    void SetSpinValue(Spin s, int value) override { ui::SetText(SpinEdit(s), std::to_wstring(ClampSpin(value))); }

    std::string MemoText() const override { return U(ui::GetText(c_[sremind])); }
    void SetMemoText(const std::string& text) override { ui::SetText(c_[sremind], W(text)); }

    std::string PictureText() const override { return U(ui::GetText(c_[srmpic])); }
    void SetPictureText(const std::string& text) override { SetQuietly(c_[srmpic], text); }
    std::string MusicText() const override { return U(ui::GetText(c_[srunprg])); }
    void SetMusicText(const std::string& text) override { SetQuietly(c_[srunprg], text); }

    // A text set by the controller, which runs the change handler itself.
    void SetQuietly(HWND edit, const std::string& text) {
        quiet_ = true;
        ui::SetText(edit, W(text));
        quiet_ = false;
    }

    void ApplyLayout(const ModeLayout& l) override {
        const int rest = l.restControls ? SW_SHOW : SW_HIDE;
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

    void ApplyDesignLayout() { ApplyLayout(DesignLayout()); }

    // -----------------------------------------------------------------------
    // Previews.
    void ClearPreview() override {
        picture_.Clear();
        SetPicture(c_[Imgpic], nullptr);
    }

    bool LoadPreview(const std::string& path) override {
        Picture p;
        if (!p.LoadFile(path)) return false;
        picture_ = std::move(p);
        SetPicture(c_[Imgpic], &picture_);
        return true;
    }

    Outcome OpenMusic(const std::string& path) override {
        Outcome opened = player_.Open(path);
        EnablePlayer();
        return opened;
    }

    void EnablePlayer() {
        for (size_t b : {mplayPlay, mplayPause, mplayStop}) {
            EnableWindow(c_[b], player_.IsOpen());
            InvalidateRect(c_[b], nullptr, FALSE);
        }
    }

    // -----------------------------------------------------------------------
    // Toolbar and pages.
    bool SaveEnabled() const override {
        return SendMessageW(c_[ToolBar1], TB_ISBUTTONENABLED, id::kBbsvset, 0) != 0;
    }
    void SetSaveEnabled(bool enabled) override {
        SendMessageW(c_[ToolBar1], TB_ENABLEBUTTON, id::kBbsvset, MAKELPARAM(enabled ? TRUE : FALSE, 0));
    }

    int PauseMinutes() const override { return SpinValueFromText(U(ui::GetText(c_[edstopm]))); }

    std::string PasswordText(int index) const override {
        const size_t e[] = {edpwd0, edpwd1, edpwd2};
        return U(ui::GetText(c_[e[index < 0 || index > 2 ? 0 : index]]));
    }

    bool AutostartTicked() const override { return SendMessageW(c_[chregauto], BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void SetAutostartTicked(bool ticked) override {
        SendMessageW(c_[chregauto], BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    void SetAutostartEnabled(bool enabled) override { EnableWindow(c_[chregauto], enabled ? TRUE : FALSE); }

    void Notice(const std::string& text) override { ShowNotice(ctx_, Handle(), text); }
    void ErrorBox(const std::string& text) override { ShowErrorBox(Handle(), W(text)); }

    // -----------------------------------------------------------------------
    // Browse buttons.
    void Browse(HWND edit, const std::string& filter, const wchar_t* title) {
        const std::wstring filterW = W(FilterForDialog(filter));
        std::vector<wchar_t> file(32768, L'\0');
        const std::wstring current = W(controller_.FileNameOf(U(ui::GetText(edit))));
        std::wstring initialDir;
        if (!current.empty()) {
            const size_t cut = current.find_last_of(L"\\/");
            if (cut != std::wstring::npos) initialDir = current.substr(0, cut);
            const std::wstring name = cut == std::wstring::npos ? current : current.substr(cut + 1);
            if (name.size() < file.size()) std::copy(name.begin(), name.end(), file.begin());
        }
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = Handle();
        ofn.lpstrFilter = filterW.c_str();
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file.data();
        ofn.nMaxFile = static_cast<DWORD>(file.size());
        ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
        ofn.lpstrTitle = title;
        ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER;
        if (!GetOpenFileNameW(&ofn)) return;
        // As typed by the user: the change handler runs.
        ui::SetText(edit, file.data());
    }

    void BrowsePicture() { Browse(c_[srmpic], "所有文件 (*.*)|*.*", nullptr); }
    void BrowseMusic() {
        const std::wstring title = W(musicTitle_);
        Browse(c_[srunprg], musicFilter_, title.c_str());
    }

    // -----------------------------------------------------------------------
    // Clock pop-up.
    void OpenClock(HWND editor) {
        std::erase(g_dialogRoots, clockWindow_);
        clock_ = std::make_unique<ClockPopup>();
        clockWindow_ = clock_->Open(ctx_.instance, Handle(), editor, kFormFont) ? clock_->Handle() : nullptr;
        if (clockWindow_) g_dialogRoots.push_back(clockWindow_);
    }

    // -----------------------------------------------------------------------
    // Owner-drawn buttons: the player's three and the clock buttons.
    void DrawButton(const DRAWITEMSTRUCT& d) {
        switch (d.CtlID) {
        case id::kMplayPlay: ui::DrawMediaButton(d, ui::MediaGlyph::Play, 4, Dpi()); return;
        case id::kMplayPause: ui::DrawMediaButton(d, ui::MediaGlyph::Pause, 4, Dpi()); return;
        case id::kMplayStop: ui::DrawMediaButton(d, ui::MediaGlyph::Stop, 4, Dpi()); return;
        default: break;
        }
        // A clock button: a small clock face.
        HDC dc = d.hDC;
        RECT r = d.rcItem;
        const bool pushed = d.itemState & ODS_SELECTED;
        const bool disabled = d.itemState & ODS_DISABLED;
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
        if (pushed) OffsetRect(&r, 1, 1);
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        const COLORREF ink = disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
        HBRUSH brush = CreateSolidBrush(disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 128, 0));
        HPEN pen = CreatePen(PS_SOLID, 1, ink);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        {
            SelectObject(dc, GetStockObject(WHITE_BRUSH));
            const int rr = std::min(r.right - r.left, r.bottom - r.top) / 2 - Scale(3);
            Ellipse(dc, cx - rr, cy - rr, cx + rr + 1, cy + rr + 1);
            MoveToEx(dc, cx, cy, nullptr);
            LineTo(dc, cx, cy - rr + 2);
            MoveToEx(dc, cx, cy, nullptr);
            LineTo(dc, cx + rr / 2 + 1, cy);
        }
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
        if (d.itemState & ODS_FOCUS) {
            RECT f = d.rcItem;
            InflateRect(&f, -3, -3);
            DrawFocusRect(dc, &f);
        }
    }

    // -----------------------------------------------------------------------
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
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
            if (n->hwndFrom == c_[pctr] && n->code == TCN_SELCHANGE) {
                OnTabChange();
                return 0;
            }
            break;
        }
        case kResumeListDrawing:
            redrawPending_ = false;
            SendMessageW(c_[aview], WM_SETREDRAW, TRUE, 0);
            InvalidateRect(c_[aview], nullptr, TRUE);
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
            // As a dialog box does: the control that had the keyboard gets
            // it back when the window is active again (after a notice, an
            // error box, the clock pop-up or another program).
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
            std::erase(g_dialogRoots, Handle());
            if (g_keyHook) {
                UnhookWindowsHookEx(g_keyHook);
                g_keyHook = nullptr;
            }
            // The dialog is the process's main window: closing it ends the
            // process.
            PostQuitMessage(0);
            break;
        }
        return Default(msg, wp, lp);
    }

    // The first editor of the page shown: where the keyboard starts.
    HWND FirstEditor() const {
        if (activePage_ == kPagePause) return c_[edstopm];
        if (activePage_ == kPagePassword) return c_[edpwd0];
        return c_[mode];
    }

    void RestoreFocus() {
        HWND f = lastFocus_;
        if (!f || !IsWindow(f) || !IsChild(Handle(), f) || !IsWindowVisible(f) || !IsWindowEnabled(f))
            f = FirstEditor();
        SetFocus(f);
    }

    bool OnCommand(int cmd, int code) {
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
        case id::kBbstop:
            if (activePage_ == kPagePause) controller_.bbstopClick();
            return true;
        case id::kBbpwd:
            if (activePage_ == kPagePassword) controller_.bbpwdClick();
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

    AppContext& ctx_;
    WinAlsetSystem system_;
    AlsetController controller_;
    std::vector<HWND> c_;
    HIMAGELIST images_ = nullptr;
    HBITMAP tick_ = nullptr;
    HICON icons_[2] = {nullptr, nullptr}; // large, small
    HWND lastFocus_ = nullptr;
    int listGive_ = 0;    // pixels the list gives way on a small screen
    bool placed_ = false; // the pages have their places
    Picture picture_;
    win::MediaPlayer player_;
    std::unique_ptr<ClockPopup> clock_;
    HWND clockWindow_ = nullptr;
    std::string musicFilter_;
    std::string musicTitle_;
    int activePage_ = kPageSchedule;
    bool quiet_ = false;
    bool closing_ = false;
};

} // namespace

// Mode "alset": the password first (unless "/auto"), then the dialog.
ui::WindowPtr CreateSettingsDialog(AppContext& ctx) {
    if (SettingsNeedPassword(ctx.args)) {
        ShowPasswordDialog(ctx, nullptr);
        // Only an accepted password opens the dialog; the slot keeps the
        // password dialog's answer for whoever started this process.
        if (ctx.data->ReadSlot() != slot::kAccepted) return nullptr;
    }
    auto form = ui::MakeWindow<Tfm_alset>(ctx);
    if (!form->Make()) return nullptr;
    if (!form->Show()) return nullptr;
    return form;
}

} // namespace bemo
