/*
 * Runs a small owned pop-up that edits a time editor's hour and minute. Open reads the editor's
 * time, or the local time when the editor reports none, into time_. It creates the window and its
 * controls at the editor's DPI and places the pop-up under the editor, inside the monitor's work
 * area. Mouse messages on the face become hours or minutes through the clock_logic functions and
 * trigger a repaint, and the AM/PM radio buttons set time_.pm. Confirm writes the hour and minute
 * back into the editor and destroys the window; cancelling and deactivating destroy it without
 * writing. DrawClockButton separately paints the editor's owner-drawn button.
 */
#include "alset/clock_popup.h"

#include <commctrl.h>

#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "alset/alset_ids.h"
#include "platform/handles.h"
#include "platform/text.h"

namespace bemo {

namespace {

namespace id = alset_ids;

// Client size in design pixels, handed to the form as clientW and clientH.
constexpr int kClientW = 276, kClientH = 252;
// The face, in design pixels of the client area: centre (138, 108).
constexpr int kFaceX = 58, kFaceY = 28, kFaceSize = 160;

// Order matters: Open takes controls_[1] and controls_[2] as the AM and PM buttons. WS_GROUP on AM
// starts the radio group that PM joins, and WS_GROUP on OK ends it.
const ui::ControlDesign kDesign[] = {
    {L"STATIC", id::kClockHint, L"鼠标左键移动小时指针,右键移动分钟指针", 4, 6, 268, 16,
     WS_VISIBLE | SS_CENTER | SS_NOPREFIX},
    {L"BUTTON", id::kClockAm, L"上午", 76, 194, 56, 20, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON},
    {L"BUTTON", id::kClockPm, L"下午", 150, 194, 56, 20, WS_VISIBLE | BS_AUTORADIOBUTTON},
    {L"BUTTON", id::kClockOk, L"确认", 98, 220, 80, 26, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
};

constexpr double kPi = 3.14159265358979323846;

// Gives the point at `length` from `c` in direction angleDeg (0 is up, clockwise). x grows with
// sin and y shrinks with cos because screen y points down. For example, 90° and length 50 from
// (100,100) gives (150,100).
POINT HandEnd(POINT c, double angleDeg, double length) {
    const double a = angleDeg * kPi / 180.0;
    return POINT{c.x + static_cast<LONG>(std::lround(std::sin(a) * length)),
                 c.y - static_cast<LONG>(std::lround(std::cos(a) * length))};
}

// The pen is declared before its selection, so C++'s reverse destruction order ends the selection
// object before the pen object.
void Line(HDC dc, POINT a, POINT b, int width, COLORREF color) {
    const win::PenHandle pen(CreatePen(PS_SOLID, width, color));
    const win::Selection selected(dc, pen.Get());
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
}

} // namespace

ClockPopup::~ClockPopup() {
    // Destroyed while the pop-up is still whole, so its own WM_DESTROY runs.
    Destroy();
}

// Returns false only when the window cannot be created. seconds_ keeps the seconds read here so
// that Confirm can put them back.
bool ClockPopup::Open(HINSTANCE inst, HWND owner, HWND editor, const ui::FontDesign& font) {
    editor_ = editor;
    SYSTEMTIME st{};
    if (SendMessageW(editor, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) GetLocalTime(&st);
    time_ = ClockTime::FromHour24(st.wHour, st.wMinute);
    seconds_ = st.wSecond;

    // Created on the editor's monitor, at its DPI.
    RECT er;
    GetWindowRect(editor, &er);
    const UINT guess = ui::SystemDpi();
    ui::FormDesign form;
    form.className = L"TClockPopup";
    form.style = WS_POPUP | WS_DLGFRAME;
    form.exStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
    // The form's position is in design pixels, so the editor's screen coordinates are scaled back
    // by the system DPI. The final place is set further down with SetWindowPos.
    form.x = MulDiv(er.left, ui::kDesignDpi, static_cast<int>(guess));
    form.y = MulDiv(er.bottom, ui::kDesignDpi, static_cast<int>(guess));
    form.clientW = kClientW;
    form.clientH = kClientH;
    form.owner = owner;
    if (!Create(inst, form)) return false;
    font_ = font;
    // Controls are made only after Create succeeds, because they need Handle() and the window's
    // Dpi().
    controls_ = ui::CreateControls(Handle(), kDesign, font_, Dpi());
    am_ = controls_[1];
    pm_ = controls_[2];
    SyncHalf();

    // Under the editor, kept on the screen.
    RECT wr;
    GetWindowRect(Handle(), &wr);
    // Placement uses the real outer size measured after creation at the actual DPI.
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    HMONITOR mon = MonitorFromWindow(editor, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(mon, &mi);
    int x = er.left, y = er.bottom;
    // If the pop-up would overflow the right edge it shifts left, and if it would overflow the
    // bottom it flips above the editor. The left and top pins come last, so they win when the
    // pop-up is larger than the work area.
    if (x + w > mi.rcWork.right) x = mi.rcWork.right - w;
    if (y + h > mi.rcWork.bottom) y = er.top - h;
    if (x < mi.rcWork.left) x = mi.rcWork.left;
    if (y < mi.rcWork.top) y = mi.rcWork.top;
    SetWindowPos(Handle(), HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetFocus(GetDlgItem(Handle(), id::kClockOk));
    return true;
}

void ClockPopup::LayOut() {
    ui::LayOutControls(controls_, kDesign, font_, Dpi());
    InvalidateRect(Handle(), nullptr, TRUE);
}

// The face square, scaled from design to device pixels. Paint, OnFace and MoveHand all use it, so
// hit testing matches what is drawn.
RECT ClockPopup::Face() const {
    return RECT{Scale(kFaceX), Scale(kFaceY), Scale(kFaceX + kFaceSize), Scale(kFaceY + kFaceSize)};
}

// The mouse coordinates in lp can be negative, which is why GET_X_LPARAM and GET_Y_LPARAM are
// used.
bool ClockPopup::OnFace(LPARAM lp) const {
    const RECT f = Face();
    const POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    return PtInRect(&f, p) != FALSE;
}

void ClockPopup::SyncHalf() {
    // Leaves exactly one radio button checked, matching time_.pm.
    SendMessageW(am_, BM_SETCHECK, time_.pm ? BST_UNCHECKED : BST_CHECKED, 0);
    SendMessageW(pm_, BM_SETCHECK, time_.pm ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ClockPopup::MoveHand(LPARAM lp, bool hour) {
    const RECT f = Face();
    // The offset from the face centre. Only its direction counts, so during a captured drag the
    // point may lie outside the circle or even outside the window.
    const double dx = GET_X_LPARAM(lp) - (f.left + f.right) / 2.0;
    const double dy = GET_Y_LPARAM(lp) - (f.top + f.bottom) / 2.0;
    // At the exact centre there is no direction, so the hand stays where it is.
    if (dx == 0 && dy == 0) return;
    if (hour)
        time_.hour12 = ClockHourAt(dx, dy);
    else
        time_.minute = ClockMinuteAt(dx, dy);
    // Only the face is invalidated, without erasing, because Paint fills the whole face rectangle
    // itself.
    InvalidateRect(Handle(), &f, FALSE);
}

void ClockPopup::Confirm() {
    SYSTEMTIME st{};
    // The editor is read again so that its date survives and only the time fields change. When it
    // holds no valid time, today's local date is used.
    if (SendMessageW(editor_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) GetLocalTime(&st);
    st.wHour = static_cast<WORD>(time_.Hour24());
    st.wMinute = static_cast<WORD>(time_.minute);
    st.wSecond = static_cast<WORD>(seconds_);
    st.wMilliseconds = 0;
    SendMessageW(editor_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    Destroy();
}

// Draws into a memory bitmap the size of the face. Shifting the viewport lets the drawing use
// client coordinates, and BitBlt then copies the result to the face's place on target. If the DC
// or the bitmap cannot be made, nothing is drawn.
void ClockPopup::Paint(HDC target) {
    const RECT f = Face();
    // Drawn off the screen first, so dragging a hand does not flicker.
    const win::MemoryDc memory(CreateCompatibleDC(target));
    const win::BitmapHandle bmp(CreateCompatibleBitmap(target, f.right - f.left, f.bottom - f.top));
    if (!memory || !bmp) return;
    HDC dc = memory.Get();
    const win::Selection bitmap(dc, bmp.Get());
    SetViewportOrgEx(dc, -f.left, -f.top, nullptr);
    FillRect(dc, &f, GetSysColorBrush(COLOR_BTNFACE));

    const POINT c{(f.left + f.right) / 2, (f.top + f.bottom) / 2};
    // The radius leaves Scale(2) for the rim pen, so the circle fits in the bitmap.
    const int r = (f.right - f.left) / 2 - Scale(2);
    {
        const win::BrushHandle faceBrush(CreateSolidBrush(RGB(255, 255, 240)));
        const win::PenHandle rim(CreatePen(PS_SOLID, Scale(2), RGB(60, 60, 60)));
        const win::Selection brush(dc, faceBrush.Get());
        const win::Selection pen(dc, rim.Get());
        Ellipse(dc, c.x - r, c.y - r, c.x + r, c.y + r);
    }

    // Minute ticks, longer at the hours, and the hour numbers.
    for (int m = 0; m < 60; ++m) {
        const bool hourTick = m % 5 == 0;
        // Each tick runs inward from just inside the rim. Every fifth minute gets a longer,
        // thicker tick: at m = 15 (90°) it spans r−Scale(8) to r−Scale(2), to the right of the
        // centre.
        const POINT a = HandEnd(c, m * 6.0, r - Scale(hourTick ? 8 : 4));
        const POINT b = HandEnd(c, m * 6.0, r - Scale(2));
        Line(dc, a, b, hourTick ? Scale(2) : 1, RGB(60, 60, 60));
    }
    {
        // The font is the controls', not the DC's to free.
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(am_, WM_GETFONT, 0, 0));
        // Falls back to the stock system font when the AM button reports no font.
        const win::Selection text(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        for (int h = 1; h <= 12; ++h) {
            // The numbers sit at r−Scale(20), each centred in a scaled 24×16 box. h = 12 gives
            // 360°, which is the top.
            const POINT p = HandEnd(c, h * 30.0, r - Scale(20));
            const std::wstring s = win::DecimalText(h);
            RECT tr{p.x - Scale(12), p.y - Scale(8), p.x + Scale(12), p.y + Scale(8)};
            DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        // The chosen time in digits, below the centre.
        wchar_t digits[16];
        // Shows the 24-hour time; hour12 3, minute 5 and pm give "15:05".
        wsprintfW(digits, L"%02d:%02d", time_.Hour24(), time_.minute);
        RECT dr{c.x - Scale(30), c.y + r / 3, c.x + Scale(30), c.y + r / 3 + Scale(16)};
        SetTextColor(dc, RGB(90, 90, 90));
        DrawTextW(dc, digits, -1, &dr, DT_CENTER | DT_SINGLELINE);
    }

    // Hands are drawn after the text and the hub is drawn last, so the hub covers the point where
    // the hands meet. The hour hand moves with the minutes: 15:30 gives 3·30 + 15 = 105°.
    Line(dc, c, HandEnd(c, HourHandAngle(time_.Hour24(), time_.minute), r * 0.5), Scale(5), RGB(0, 0, 128));
    Line(dc, c, HandEnd(c, MinuteHandAngle(time_.minute), r * 0.8), Scale(3), RGB(0, 100, 0));
    {
        const win::BrushHandle hub(CreateSolidBrush(RGB(160, 0, 0)));
        const win::Selection brush(dc, hub.Get());
        const win::Selection pen(dc, GetStockObject(NULL_PEN));
        const int hr = Scale(4);
        // The +1 on the right and bottom makes the hub 2·hr+1 pixels wide, centred on c.
        Ellipse(dc, c.x - hr, c.y - hr, c.x + hr + 1, c.y + hr + 1);
    }

    // The viewport is reset so the BitBlt source starts at the bitmap's origin.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    BitBlt(target, f.left, f.top, f.right - f.left, f.bottom - f.top, dc, 0, 0, SRCCOPY);
}

LRESULT ClockPopup::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        const win::PaintDc dc(Handle());
        Paint(dc.Get());
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Clicks off the face are ignored. A click on it captures the mouse so the drag keeps
        // tracking outside the window.
        if (!OnFace(lp)) return 0;
        dragHour_ = true;
        SetCapture(Handle());
        MoveHand(lp, true);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        if (!OnFace(lp)) return 0;
        dragMinute_ = true;
        SetCapture(Handle());
        MoveHand(lp, false);
        return 0;
    case WM_MOUSEMOVE:
        // The button bits in wp keep the hand still if its button is no longer down.
        if (dragHour_ && (wp & MK_LBUTTON)) MoveHand(lp, true);
        if (dragMinute_ && (wp & MK_RBUTTON)) MoveHand(lp, false);
        return 0;
    case WM_LBUTTONUP:
        dragHour_ = false;
        // Capture is kept while the other button is still dragging.
        if (!dragMinute_) ReleaseCapture();
        return 0;
    case WM_RBUTTONUP:
        dragMinute_ = false;
        if (!dragHour_) ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture, for example to another window, ends both drags.
        dragHour_ = dragMinute_ = false;
        return 0;
    case WM_CONTEXTMENU:
        return 0; // the right button moves the minute hand
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case id::kClockAm:
        case id::kClockPm:
            // Reads the PM button's state rather than which button sent the command, so either
            // notification gives the same result.
            time_.pm = SendMessageW(pm_, BM_GETCHECK, 0, 0) == BST_CHECKED;
            InvalidateRect(Handle(), nullptr, FALSE);
            return 0;
        case id::kClockOk:
        case IDOK:
            Confirm();
            return 0;
        case IDCANCEL:
            Destroy();
            return 0;
        }
        break;
    case DM_GETDEFID:
        return MAKELRESULT(id::kClockOk, DC_HASDEFID);
    case WM_ACTIVATE:
        // A click elsewhere closes the pop-up, as a drop-down would.
        if (LOWORD(wp) == WA_INACTIVE) PostMessageW(Handle(), WM_COMMAND, IDCANCEL, 0);
        break;
    }
    return Default(msg, wp, lp);
}

// Draws a raised or pushed button frame and, inside it, a circle with two hands pointing to 12 and
// 3. The drawing shifts one pixel down-right while pushed, is grey while disabled, and gets a
// focus rectangle inset by 3 pixels when focused.
void DrawClockButton(const DRAWITEMSTRUCT& d, UINT dpi) {
    HDC dc = d.hDC;
    RECT r = d.rcItem;
    const bool pushed = d.itemState & ODS_SELECTED;
    const bool disabled = d.itemState & ODS_DISABLED;
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    if (pushed) OffsetRect(&r, 1, 1);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const COLORREF ink = disabled ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0);
    {
        const win::PenHandle pen(CreatePen(PS_SOLID, 1, ink));
        const win::Selection penSelected(dc, pen.Get());
        const win::Selection face(dc, GetStockObject(WHITE_BRUSH));
        // The radius is half the shorter side minus a DPI-scaled margin.
        const int rr = std::min(r.right - r.left, r.bottom - r.top) / 2 - ui::Scale(3, dpi);
        Ellipse(dc, cx - rr, cy - rr, cx + rr + 1, cy + rr + 1);
        MoveToEx(dc, cx, cy, nullptr);
        LineTo(dc, cx, cy - rr + 2);
        MoveToEx(dc, cx, cy, nullptr);
        LineTo(dc, cx + rr / 2 + 1, cy);
    }
    if (d.itemState & ODS_FOCUS) {
        RECT f = d.rcItem;
        InflateRect(&f, -3, -3);
        DrawFocusRect(dc, &f);
    }
}

} // namespace bemo
