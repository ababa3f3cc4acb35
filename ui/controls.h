// Small controls the program's forms share beyond the system's own: a
// panel that hands its children's notifications to its parent, containers
// of the same kind whose content another layer paints, and owner-drawn
// labels (centred, unwrapped, transparent).
#pragma once

#include <windows.h>

#include <string>

namespace bemo::ui {

// ---------------------------------------------------------------------------
// Panel: a plain container. Notifications of its children (WM_COMMAND,
// WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM) go on to the panel's parent, so the
// form handles them as if the controls were its own. Its background is the
// one its parent paints below it, unless a colour is set; kPanelRaised draws
// a raised edge with a spacing bevel inside.
inline constexpr wchar_t kPanelClass[] = L"BemoPanel";
inline constexpr DWORD kPanelRaised = 0x0001;
// Registers the panel class once per process (CreateControls does it for
// its tables).
void RegisterControlClasses(HINSTANCE inst);
// CLR_INVALID: the parent's background again.
void SetPanelColor(HWND panel, COLORREF color);

// Paints into `dc` what `child`'s parent shows below the child (its
// background and, when the parent is a panel or a container, its own
// drawing): the way a transparent control gets its background.
void PaintParentBackground(HWND child, HDC dc);

// ---------------------------------------------------------------------------
// Containers that other layers define: a control class whose content
// `paint` draws over the parent's background (through a memory bitmap, so a
// repaint does not flicker). Like a panel it hands its children's
// notifications on, so labels may lie on it. `windowExtra` bytes of each
// window are the class's own. True when the class is registered (now or
// before).
using ContainerPaint = void (*)(HWND control, HDC dc);
bool RegisterContainerClass(HINSTANCE inst, const wchar_t* className, ContainerPaint paint, int windowExtra);

// ---------------------------------------------------------------------------
// Labels drawn by the form (STATIC with SS_OWNERDRAW): the form answers
// WM_DRAWITEM with DrawLabel. Drawing is transparent, so after a change of
// text the parent must repaint below it: SetLabelText does both.
struct LabelStyle {
    UINT format = DT_LEFT;     // DT_LEFT / DT_CENTER / DT_RIGHT
    bool verticalCenter = false;
    COLORREF color = CLR_INVALID; // CLR_INVALID: the window-text colour
};
void DrawLabel(const DRAWITEMSTRUCT& item, const LabelStyle& style);
void SetLabelText(HWND label, const std::wstring& text);
// Widens (never narrows) a label to the width of its text in its font.
void FitLabelWidth(HWND label);
// Grows (never shrinks) a label to the extent of its text in its font, as an
// auto-sized label does.
void FitLabelToText(HWND label);

// Answers for a transparent plain STATIC in WM_CTLCOLORSTATIC.
HBRUSH TransparentLabelColors(HDC dc, COLORREF textColor = CLR_INVALID);

// The green check mark of OK buttons: a bitmap of 16 x 16 design pixels at
// `dpi` on the button face colour, for BM_SETIMAGE. The caller deletes it.
HBITMAP CreateCheckMarkBitmap(UINT dpi);

// A form-relative rectangle of a control, in the form's client coordinates.
RECT RectInParent(HWND control);

// The glyphs of a media player's owner-drawn buttons, drawn the one way
// every window of the program draws them: a push button face with a green
// triangle (play), blue bars (pause) or a red square (stop), grey while the
// button is disabled, `radius` design pixels from the middle at `dpi`.
enum class MediaGlyph { Play, Pause, Stop };
void DrawMediaButton(const DRAWITEMSTRUCT& item, MediaGlyph glyph, int radius, UINT dpi);

} // namespace bemo::ui
