// A small window layer: a base class for the program's forms, design
// tables for their controls, fonts and DPI scaling, and a modal loop.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace bemo::ui {

// ---------------------------------------------------------------------------
// Base window: registers its class once, keeps `this` in GWLP_USERDATA from
// WM_NCCREATE to WM_NCDESTROY and hands every message to HandleMessage.
class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return hwnd_; }

    // Registers `className` (once per process) and creates the window. `x`,
    // `y`, `clientW`, `clientH` are design pixels at 96 DPI; the client area
    // gets that size scaled to the system DPI. CW_USEDEFAULT is kept.
    bool Create(HINSTANCE inst, const wchar_t* className, const wchar_t* caption, DWORD style, DWORD exStyle,
                int x, int y, int clientW, int clientH, HWND owner, HICON icon = nullptr,
                HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    void Destroy();

protected:
    // The default handles nothing: DefWindowProcW.
    virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd_, msg, wp, lp); }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
};

// ---------------------------------------------------------------------------
// DPI: design pixels are at 96 DPI.
UINT SystemDpi();
int Scale(int designPx, UINT dpi);
inline int Scale(int designPx) { return Scale(designPx, SystemDpi()); }

// ---------------------------------------------------------------------------
// Fonts named by the designs; created once per process and kept.
struct FontSpec {
    const wchar_t* face;   // e.g. L"宋体"
    int height;            // character height in design pixels
    bool bold = false;
    bool underline = false;
    BYTE charset = DEFAULT_CHARSET;
};
HFONT GetFont(const FontSpec& font);

// ---------------------------------------------------------------------------
// Design tables. A control is created as a child of the form or of an earlier
// control of the same table (`parent` = index in the table, -1 = the form);
// positions are relative to that parent, in design pixels.
struct ControlSpec {
    const wchar_t* windowClass; // L"BUTTON", WC_LISTVIEWW, ...
    int id;                     // control id (0 for static decoration)
    const wchar_t* text;
    int x, y, w, h;
    DWORD style;                // WS_CHILD is added; WS_VISIBLE only if given
    DWORD exStyle = 0;
    const FontSpec* font = nullptr; // nullptr: the form's font
    int parent = -1;
};

// Creates every control of the table; returns their handles in table order.
std::vector<HWND> CreateControls(HWND form, const ControlSpec* specs, size_t count, const FontSpec& formFont);
template <size_t N>
std::vector<HWND> CreateControls(HWND form, const ControlSpec (&specs)[N], const FontSpec& formFont) {
    return CreateControls(form, specs, N, formFont);
}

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
