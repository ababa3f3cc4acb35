// A small window layer: a base class for the program's forms, design
// tables for their controls, fonts and DPI scaling, and a modal loop.
//
// The program is aware of each monitor's DPI: a form lays its design (in
// pixels at 96 DPI) out for the DPI of the monitor it is on, and again when
// it moves to a monitor of another scale (WM_DPICHANGED).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/layout.h"

namespace bemo::ui {

// ---------------------------------------------------------------------------
// DPI. Functions of newer systems are looked up at run time; without them
// every monitor has the system's DPI.
UINT SystemDpi();
// The DPI of the monitor the window is on.
UINT WindowDpi(HWND w);
// The DPI of a monitor (a window that spans several monitors lays out the
// part on one of them for that monitor).
UINT MonitorDpi(HMONITOR monitor);
int Scale(int designPx, UINT dpi);
// GetSystemMetrics for a DPI (icon sizes, scroll bar width).
int SystemMetric(int index, UINT dpi);
// The system's menu font made for a DPI (where the system cannot say, its
// font for the system DPI, scaled); null when there is none.
HFONT CreateMenuFont(UINT dpi);
// What the caption and borders of a window of these styles add to its
// client area at `dpi`.
Extent FrameSize(DWORD style, DWORD exStyle, UINT dpi);
// The work area of the monitor that holds most of `r` (or is nearest).
RECT WorkAreaOf(const RECT& r);
// Moves the window inside the work area of its monitor (see PlaceInside).
void KeepInWorkArea(HWND w);

inline Box ToBox(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }
inline RECT ToRect(const Box& b) { return RECT{b.left, b.top, b.right, b.bottom}; }

// ---------------------------------------------------------------------------
// How a form is created: its class and styles, and its place and client
// size in design pixels.
struct FormDesign {
    const wchar_t* className = nullptr;
    const wchar_t* caption = L"";
    DWORD style = WS_POPUP;
    DWORD exStyle = 0;
    int x = CW_USEDEFAULT; // design pixels on the screen, or CW_USEDEFAULT
    int y = CW_USEDEFAULT;
    int clientW = 0; // design pixels
    int clientH = 0;
    // Design pixels of the client height that may give way on a screen too
    // small for the design (see FitClient).
    int give = 0;
    // false: laid out for the monitor's DPI whatever the work area (a form
    // that sets its own size).
    bool fit = true;
    HWND owner = nullptr;
    HICON icon = nullptr;
    HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
};

// ---------------------------------------------------------------------------
// Base window: registers its class once, keeps `this` in GWLP_USERDATA from
// WM_NCCREATE to WM_NCDESTROY and hands every message to HandleMessage;
// WM_DPICHANGED goes to OnDpiChanged.
//
// Ownership: a window's HWND is destroyed while the whole object lives, so
// that its form's WM_DESTROY and WM_NCDESTROY handlers run. A form ends its
// own window (Destroy, or the user closing it), or its owner ends it: every
// form that an object owns is held in an OwnedWindow (made by MakeWindow),
// which destroys the HWND before it deletes the object; a form that lives
// on the stack or as a member is destroyed (RunModal, Destroy) before it
// goes out of scope. A window still alive when the base destructor runs
// (a broken rule) is cut off from the object first and then destroyed, so
// no message reaches an object that is half gone.
class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return hwnd_; }
    // The DPI the form's contents are laid out for.
    UINT Dpi() const { return dpi_; }
    // A design length at the form's DPI.
    int Scale(int designPx) const { return ui::Scale(designPx, dpi_); }

    // Registers the class (once per process) and creates the window on the
    // monitor of its design place, sized for that monitor's DPI and fitted
    // to its work area. The caller lays the contents out (LayOut).
    bool Create(HINSTANCE inst, const FormDesign& design);
    // A form of fixed design size: x, y, clientW and clientH in design
    // pixels (CW_USEDEFAULT kept).
    bool Create(HINSTANCE inst, const wchar_t* className, const wchar_t* caption, DWORD style, DWORD exStyle,
                int x, int y, int clientW, int clientH, HWND owner, HICON icon = nullptr,
                HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    void Destroy();

protected:
    // The default handles nothing: DefWindowProcW.
    virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd_, msg, wp, lp); }

    // Lays the contents out for Dpi(): control places and sizes, fonts,
    // pictures. Called by OnDpiChanged; forms call it after creating their
    // controls.
    virtual void LayOut() {}
    // The window moved to a monitor of another DPI: it takes the place
    // Windows suggests, with its design size at the new DPI (fitted to that
    // monitor's work area), and lays its contents out again.
    virtual void OnDpiChanged(UINT dpi, const RECT& suggested);

    // Fits the window's size to `dpi` and the work area around `place`
    // (window coordinates), moves it there and sets Dpi().
    void FitTo(UINT dpi, const RECT& place);
    void SetDpi(UINT dpi) { dpi_ = dpi; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
    UINT dpi_ = kDesignDpi;
    FormDesign design_;
};

// Destroys a form's window, then deletes the form.
struct WindowDeleter {
    void operator()(Window* w) const {
        if (!w) return;
        w->Destroy();
        delete w;
    }
};
template <typename T>
using OwnedWindow = std::unique_ptr<T, WindowDeleter>;
using WindowPtr = OwnedWindow<Window>;

template <typename T, typename... Args>
OwnedWindow<T> MakeWindow(Args&&... args) {
    return OwnedWindow<T>(new T(std::forward<Args>(args)...));
}

// ---------------------------------------------------------------------------
// Fonts named by the designs; created once per process and DPI, and kept.
struct FontDesign {
    const wchar_t* face;   // e.g. L"宋体"
    int height;            // character height in design pixels
    bool bold = false;
    bool underline = false;
    BYTE charset = DEFAULT_CHARSET;
};
HFONT GetFont(const FontDesign& font, UINT dpi);

// ---------------------------------------------------------------------------
// Design tables. A control is created as a child of the form or of an earlier
// control of the same table (`parent` = index in the table, -1 = the form);
// positions are relative to that parent, in design pixels.
struct ControlDesign {
    const wchar_t* windowClass; // L"BUTTON", WC_LISTVIEWW, ...
    int id;                     // control id (0 for static decoration)
    const wchar_t* text;
    int x, y, w, h;
    DWORD style;                // WS_CHILD is added; WS_VISIBLE only if given
    DWORD exStyle = 0;
    const FontDesign* font = nullptr; // nullptr: the form's font
    int parent = -1;
};

// Creates every control of the table at `dpi`; returns their handles in
// table order.
std::vector<HWND> CreateControls(HWND form, const ControlDesign* designs, size_t count, const FontDesign& formFont,
                                 UINT dpi);
template <size_t N>
std::vector<HWND> CreateControls(HWND form, const ControlDesign (&designs)[N], const FontDesign& formFont, UINT dpi) {
    return CreateControls(form, designs, N, formFont, dpi);
}
// Puts the controls of the table back at their design places and sizes and
// fonts for `dpi` (up-down controls beside their buddies again).
void LayOutControls(const std::vector<HWND>& controls, const ControlDesign* designs, size_t count,
                    const FontDesign& formFont, UINT dpi);
template <size_t N>
void LayOutControls(const std::vector<HWND>& controls, const ControlDesign (&designs)[N], const FontDesign& formFont,
                    UINT dpi) {
    LayOutControls(controls, designs, N, formFont, dpi);
}

// Orders the children of `parent` (their z-order, which is the order Tab
// follows) as a reader meets them: rows from the top, left to right.
void SortChildrenInReadingOrder(HWND parent);

// ---------------------------------------------------------------------------
// Helpers.
std::wstring GetText(HWND w);
void SetText(HWND w, const std::wstring& text);
// Centres a window on the desktop that spans all monitors:
// left = (desktop width - window width) div 2, likewise top.
void CenterOnVirtualDesktop(HWND w);
// Centres a window on the primary monitor.
void CenterOnPrimary(HWND w);

// Runs a modal loop for `dialog` until it is destroyed: its owner is
// disabled meanwhile; Tab, Enter and Esc go through IsDialogMessage.
void RunModal(HWND dialog);

} // namespace bemo::ui
