/*
 * Implements the program's shared window classes: panels, containers that other layers paint, and
 * owner-draw helpers for labels, check marks and media buttons. Panel and container procedures
 * both pass child notifications to their parent and ignore WM_ERASEBKGND. They paint in WM_PAINT
 * through BufferedPaint and draw the same content, unbuffered, for WM_PRINTCLIENT. Transparency
 * comes from PaintParentBackground, which asks the parent to print itself under the child, so
 * nested panels chain up to the first other ancestor. A panel owns the brush kept in its extra
 * bytes, and container painters sit in a process-wide list keyed by class atom.
 */
#include "ui/controls.h"

#include <algorithm>
#include <vector>

#include "platform/handles.h"
#include "ui/window.h"

namespace bemo::ui {

namespace {

// Window extra bytes of a panel: its background brush (0: the parent's).
constexpr int kPanelBrushOffset = 0;

// Reads the brush handle kept in the panel's extra bytes; zero means no colour was set.
HBRUSH PanelBrush(HWND w) { return reinterpret_cast<HBRUSH>(GetWindowLongPtrW(w, kPanelBrushOffset)); }

void PaintPanel(HWND w, HDC dc) {
    RECT rc;
    GetClientRect(w, &rc);
    // Without a brush of its own, the panel shows whatever its parent draws beneath it.
    if (HBRUSH b = PanelBrush(w))
        FillRect(dc, &rc, b);
    else
        PaintParentBackground(w, dc);
    // The raised flag is read from the window style, so it comes from the style the panel was
    // created or later set with.
    if (GetWindowLongPtrW(w, GWL_STYLE) & kPanelRaised) {
        // Raised outer edge, then a one-pixel spacing inside it.
        DrawEdge(dc, &rc, BDR_RAISEDOUTER | BDR_RAISEDINNER, BF_RECT);
    }
}

// Paints through a memory bitmap, so a repaint does not flicker.
template <typename PaintFn>
void BufferedPaint(HWND w, PaintFn paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT rc;
    GetClientRect(w, &rc);
    {
        const win::MemoryDc mem(CreateCompatibleDC(dc));
        // The bitmap covers the whole client area (the client rectangle starts at 0,0), and it is
        // tried only when the memory DC exists.
        const win::BitmapHandle bmp(mem ? CreateCompatibleBitmap(dc, rc.right, rc.bottom) : nullptr);
        if (bmp) {
            const win::Selection into(mem.Get(), bmp.Get());
            // The painter draws the full client area into the bitmap, out of sight of the screen.
            paint(w, mem.Get());
            // Only the invalid rectangle is copied, taken from the same coordinates in the bitmap.
            BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                   ps.rcPaint.bottom - ps.rcPaint.top, mem.Get(), ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        } else {
            // When the DC or bitmap could not be made, the painter draws straight on the screen,
            // which may flicker but still paints.
            paint(w, dc);
        }
    }
    // The inner block has ended the selection, bitmap and memory DC before EndPaint releases the
    // paint DC.
    EndPaint(w, &ps);
}

// Messages of a container that belong to its parent.
bool ForwardToParent(HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        // A window without a parent gets no forwarding, and the message falls through to default
        // handling.
        if (HWND parent = GetParent(w)) {
            result = SendMessageW(parent, msg, wp, lp);
            return true;
        }
        break;
    }
    return false;
}

// The container classes of the process, each with the painter of its
// content.
struct ContainerClass {
    ATOM atom;
    ContainerPaint paint;
};
// A function-local static, filled only by RegisterContainerClass, so it exists before any
// container paints.
std::vector<ContainerClass>& ContainerClasses() {
    static std::vector<ContainerClass> classes;
    return classes;
}

// Every container first gets its parent's background, then the painter of each list entry whose
// atom matches its class.
void PaintContainer(HWND w, HDC dc) {
    PaintParentBackground(w, dc);
    const auto atom = static_cast<ATOM>(GetClassLongPtrW(w, GCW_ATOM));
    for (const ContainerClass& c : ContainerClasses())
        if (c.atom == atom) c.paint(w, dc);
}

LRESULT CALLBACK ContainerProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT forwarded = 0;
    // Forwarding comes first, so notifications of children never reach the cases below.
    if (ForwardToParent(w, msg, wp, lp, forwarded)) return forwarded;
    switch (msg) {
    // Claims the erase without drawing; the background is painted together with the content in
    // WM_PAINT, which avoids a flash.
    case WM_ERASEBKGND:
        return 1;
    // Draws unbuffered into the DC in wParam; a child's PaintParentBackground relies on this
    // answer.
    case WM_PRINTCLIENT:
        PaintContainer(w, reinterpret_cast<HDC>(wp));
        return 0;
    case WM_PAINT:
        BufferedPaint(w, PaintContainer);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

LRESULT CALLBACK PanelProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT forwarded = 0;
    if (ForwardToParent(w, msg, wp, lp, forwarded)) return forwarded;
    switch (msg) {
    case WM_ERASEBKGND:
        return 1; // everything is drawn in WM_PAINT
    case WM_PRINTCLIENT:
        PaintPanel(w, reinterpret_cast<HDC>(wp));
        return 0;
    case WM_PAINT:
        BufferedPaint(w, PaintPanel);
        return 0;
    // The panel owns its brush, so it is deleted here and the slot cleared before default handling
    // ends the window.
    case WM_NCDESTROY:
        if (HBRUSH b = PanelBrush(w)) DeleteObject(b);
        SetWindowLongPtrW(w, kPanelBrushOffset, 0);
        break;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

} // namespace

void RegisterControlClasses(HINSTANCE inst) {
    // A failed registration leaves this false, so a later call tries again.
    static bool done = false;
    if (done) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PanelProc;
    // One pointer-sized slot at kPanelBrushOffset holds the panel's brush.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kPanelClass;
    // A class registered earlier counts as done too.
    done = RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool RegisterContainerClass(HINSTANCE inst, const wchar_t* className, ContainerPaint paint, int windowExtra) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ContainerProc;
    wc.cbWndExtra = windowExtra;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    const ATOM atom = RegisterClassExW(&wc);
    // An existing class counts as success, but the `paint` given now is not recorded.
    if (!atom) return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    // A new entry is added only after a fresh registration, so a class name appears in the list at
    // most once.
    ContainerClasses().push_back({atom, paint});
    return true;
}

void SetPanelColor(HWND panel, COLORREF color) {
    HBRUSH old = PanelBrush(panel);
    // The new brush is stored before the old one is deleted, so the slot never holds a deleted
    // handle; CLR_INVALID stores zero.
    SetWindowLongPtrW(panel, kPanelBrushOffset,
                      color == CLR_INVALID ? 0 : reinterpret_cast<LONG_PTR>(CreateSolidBrush(color)));
    if (old) DeleteObject(old);
    InvalidateRect(panel, nullptr, TRUE);
}

void PaintParentBackground(HWND child, HDC dc) {
    HWND parent = GetParent(child);
    if (!parent) return;
    POINT origin{0, 0};
    // Maps the child's client origin into the parent's client coordinates; a child at (10,20)
    // gives a viewport offset of (-10,-20), so the parent's pixel at (10,20) lands on the child's
    // (0,0).
    MapWindowPoints(child, parent, &origin, 1);
    POINT old;
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
    // Saved after the offset, so RestoreDC undoes whatever the parent changes in the DC, while the
    // origin is put back separately.
    const int saved = SaveDC(dc);
    // The parent's background, then whatever it draws in WM_PRINTCLIENT
    // (panels and containers draw their own background and content there).
    const auto parentProc = reinterpret_cast<WNDPROC>(GetClassLongPtrW(parent, GCLP_WNDPROC));
    // Panels and containers claim WM_ERASEBKGND without drawing and paint their background in
    // WM_PRINTCLIENT, so only other parents are asked to erase first.
    if (parentProc == PanelProc || parentProc == ContainerProc) {
        SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    } else {
        SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    }
    RestoreDC(dc, saved);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

void DrawLabel(const DRAWITEMSTRUCT& item, const LabelStyle& style) {
    HWND w = item.hwndItem;
    HDC dc = item.hDC;
    const std::wstring text = GetText(w);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0));
    // The label's font is selected only if it has one and is put back at the end.
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, style.color == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : style.color);
    RECT rc = item.rcItem;
    // DT_NOPREFIX shows an ampersand as typed instead of underlining the next character.
    const UINT flags = style.format | DT_NOPREFIX | DT_EXPANDTABS;
    // Measures a copy of the rectangle and moves the text band to the middle: a 30-pixel item with
    // 16-pixel text gives top plus 7 and bottom at top plus 16.
    if (style.verticalCenter) {
        RECT calc = rc;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, flags | DT_CALCRECT);
        const int h = calc.bottom - calc.top;
        rc.top += ((rc.bottom - rc.top) - h) / 2;
        rc.bottom = rc.top + h;
    }
    // Unwrapped lines wider than the label are cut at its edges.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
    // DT_NOCLIP lets the text run past `rc`, which matters after vertical centring; the clip
    // rectangle set above still bounds it to the item.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rc, flags | DT_NOCLIP);
    RestoreDC(dc, saved);
    if (oldFont) SelectObject(dc, oldFont);
}

RECT RectInParent(HWND control) {
    RECT rc;
    GetWindowRect(control, &rc);
    // The screen rectangle is mapped as two points into the parent's client coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

void SetLabelText(HWND label, const std::wstring& text) {
    SetWindowTextW(label, text.c_str());
    HWND parent = GetParent(label);
    if (!parent) return;
    const RECT rc = RectInParent(label);
    // The label draws transparently, so the parent must repaint its background under the label
    // before the label redraws, or old text would show through.
    RedrawWindow(parent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

namespace {

void GrowLabel(HWND label, bool height) {
    const std::wstring text = GetText(label);
    RECT calc{0, 0, 0, 0};
    {
        const win::WindowDc dc(label);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
        // Measures in the label's font, or in the system font when the label has none.
        const win::Selection useFont(dc.Get(), font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
        // Empty text is measured as one space, so an empty label still gets a line's height.
        DrawTextW(dc.Get(), text.empty() ? L" " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()),
                  &calc, DT_CALCRECT | DT_NOPREFIX);
    }
    RECT rc = RectInParent(label);
    // Width only grows; height grows only when `height` is set, otherwise it stays.
    const int w = std::max<int>(rc.right - rc.left, calc.right);
    const int h = height ? std::max<int>(rc.bottom - rc.top, calc.bottom) : rc.bottom - rc.top;
    // Nothing changes when the label already fits, so no resize or repaint happens.
    if (w == rc.right - rc.left && h == rc.bottom - rc.top) return;
    SetWindowPos(label, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Repaint below the new extent: the label may be transparent.
    rc.right = rc.left + w;
    rc.bottom = rc.top + h;
    // Since the size never shrinks, the new extent covers the old one as well.
    RedrawWindow(GetParent(label), &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

} // namespace

void FitLabelWidth(HWND label) { GrowLabel(label, false); }
void FitLabelToText(HWND label) { GrowLabel(label, true); }

HBITMAP CreateCheckMarkBitmap(UINT dpi) {
    // `s` is the side of the bitmap in pixels at `dpi`.
    const int s = Scale(16, dpi);
    win::MemoryDc dc;
    win::BitmapHandle bmp;
    {
        // The screen DC serves only for compatibility and is released before drawing starts.
        const win::WindowDc screen(nullptr);
        dc.Reset(CreateCompatibleDC(screen.Get()));
        bmp.Reset(CreateCompatibleBitmap(screen.Get(), s, s));
    }
    // Returns null when either the DC or the bitmap could not be made.
    if (!dc || !bmp) return nullptr;
    {
        const win::Selection into(dc.Get(), bmp.Get());
        RECT r{0, 0, s, s};
        FillRect(dc.Get(), &r, GetSysColorBrush(COLOR_BTNFACE));
        // The pen is at least two pixels wide, so the mark stays visible at low dpi.
        const win::PenHandle pen(CreatePen(PS_SOLID, std::max(2, Scale(3, dpi)), RGB(0, 128, 0)));
        const win::Selection usePen(dc.Get(), pen.Get());
        // Points lie on a 16-unit grid scaled by s/16: at s = 24 the stroke runs (3,12), (9,18),
        // (21,4), with fractions truncated.
        MoveToEx(dc.Get(), s * 2 / 16, s * 8 / 16, nullptr);
        LineTo(dc.Get(), s * 6 / 16, s * 12 / 16);
        LineTo(dc.Get(), s * 14 / 16, s * 3 / 16);
    }
    return bmp.Release(); // the caller owns the mark
}

HBRUSH TransparentLabelColors(HDC dc, COLORREF textColor) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, textColor == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : textColor);
    // A hollow stock brush leaves the background unfilled, so the parent's drawing shows through;
    // it must not be deleted.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void DrawMediaButton(const DRAWITEMSTRUCT& item, MediaGlyph glyph, int radius, UINT dpi) {
    RECT rc = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    DrawFrameControl(item.hDC, &rc, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    // A pushed button shifts the glyph one pixel down and right, along with its sunken face.
    const int cx = (rc.left + rc.right) / 2 + (pushed ? 1 : 0);
    const int cy = (rc.top + rc.bottom) / 2 + (pushed ? 1 : 0);
    const int r = Scale(radius, dpi);
    const COLORREF color = disabled                     ? GetSysColor(COLOR_GRAYTEXT)
                           : glyph == MediaGlyph::Play  ? RGB(0, 128, 0)
                           : glyph == MediaGlyph::Pause ? RGB(0, 0, 128)
                                                        : RGB(128, 0, 0);
    const win::BrushHandle brush(CreateSolidBrush(color));
    {
        const win::Selection useBrush(item.hDC, brush.Get());
        // With no pen, a filled area excludes the right and bottom edges, which the +1 on those
        // coordinates below makes up for.
        const win::Selection usePen(item.hDC, GetStockObject(NULL_PEN));
        switch (glyph) {
        case MediaGlyph::Play: {
            const POINT tri[3] = {{cx - r / 2 - 1, cy - r}, {cx - r / 2 - 1, cy + r}, {cx + r - 1, cy}};
            Polygon(item.hDC, tri, 3);
            break;
        }
        case MediaGlyph::Pause:
            // At r = 6 the bars fill cx-6..cx-2 and cx+2..cx+6, five pixels each with a
            // three-pixel gap centred on cx.
            Rectangle(item.hDC, cx - r, cy - r, cx - r / 3 + 1, cy + r + 1);
            Rectangle(item.hDC, cx + r / 3, cy - r, cx + r + 1, cy + r + 1);
            break;
        // Fills cx-r+1 through cx+r-1, a square of 2r-1 pixels centred on the middle.
        case MediaGlyph::Stop: Rectangle(item.hDC, cx - r + 1, cy - r + 1, cx + r, cy + r); break;
        }
    }
    if (item.itemState & ODS_FOCUS) {
        // The focus rectangle sits three pixels inside the button's edge.
        InflateRect(&rc, -3, -3);
        DrawFocusRect(item.hDC, &rc);
    }
}

} // namespace bemo::ui
