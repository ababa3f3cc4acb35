#include "ui/window.h"

#include "ui/controls.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace bemo::ui {

Window::~Window() { Destroy(); }

void Window::Destroy() {
    if (hwnd_) {
        HWND h = hwnd_;
        DestroyWindow(h); // WM_NCDESTROY clears hwnd_
        hwnd_ = nullptr;
    }
}

bool Window::Create(HINSTANCE inst, const wchar_t* className, const wchar_t* caption, DWORD style, DWORD exStyle,
                    int x, int y, int clientW, int clientH, HWND owner, HICON icon, HBRUSH background) {
    static std::set<std::wstring> registered;
    if (!registered.count(className)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = Proc;
        wc.hInstance = inst;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.hIconSm = icon;
        wc.lpszClassName = className;
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
        registered.insert(className);
    }
    const UINT dpi = SystemDpi();
    RECT r{0, 0, Scale(clientW, dpi), Scale(clientH, dpi)};
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int px = x == CW_USEDEFAULT ? CW_USEDEFAULT : Scale(x, dpi);
    const int py = y == CW_USEDEFAULT ? CW_USEDEFAULT : Scale(y, dpi);
    HWND h = CreateWindowExW(exStyle, className, caption, style, px, py, r.right - r.left, r.bottom - r.top, owner,
                             nullptr, inst, this);
    return h != nullptr;
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }

LRESULT CALLBACK Window::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* self = nullptr;
    if (msg == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        const LRESULT r = self->HandleMessage(msg, wp, lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return r;
    }
    return self->HandleMessage(msg, wp, lp);
}

UINT SystemDpi() {
    static UINT dpi = [] {
        HDC dc = GetDC(nullptr);
        const int d = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        return static_cast<UINT>(d > 0 ? d : 96);
    }();
    return dpi;
}

int Scale(int designPx, UINT dpi) { return MulDiv(designPx, static_cast<int>(dpi), 96); }

HFONT GetFont(const FontSpec& font) {
    using Key = std::tuple<std::wstring, int, bool, bool, BYTE>;
    static std::map<Key, HFONT> fonts;
    const Key key{font.face, font.height, font.bold, font.underline, font.charset};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    LOGFONTW lf{};
    lf.lfHeight = -Scale(font.height);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = font.underline ? TRUE : FALSE;
    lf.lfCharSet = font.charset;
    lf.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(lf.lfFaceName, font.face, LF_FACESIZE);
    HFONT f = CreateFontIndirectW(&lf);
    fonts.emplace(key, f);
    return f;
}

std::vector<HWND> CreateControls(HWND form, const ControlSpec* specs, size_t count, const FontSpec& formFont) {
    std::vector<HWND> out;
    out.reserve(count);
    const UINT dpi = SystemDpi();
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form, GWLP_HINSTANCE));
    RegisterControlClasses(inst);
    for (size_t i = 0; i < count; ++i) {
        const ControlSpec& s = specs[i];
        HWND parent = s.parent >= 0 && static_cast<size_t>(s.parent) < out.size() ? out[static_cast<size_t>(s.parent)]
                                                                                  : form;
        HWND h = CreateWindowExW(s.exStyle, s.windowClass, s.text ? s.text : L"", WS_CHILD | s.style,
                                 Scale(s.x, dpi), Scale(s.y, dpi), Scale(s.w, dpi), Scale(s.h, dpi), parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(s.id)), inst, nullptr);
        if (h) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont(s.font ? *s.font : formFont)), FALSE);
        out.push_back(h);
    }
    return out;
}

std::wstring GetText(HWND w) {
    const int n = GetWindowTextLengthW(w);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(w, s.data(), n + 1);
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    return s;
}

void SetText(HWND w, const std::wstring& text) { SetWindowTextW(w, text.c_str()); }

void CenterOnVirtualDesktop(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int dw = GetSystemMetrics(SM_CXVIRTUALSCREEN), dh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int dx = GetSystemMetrics(SM_XVIRTUALSCREEN), dy = GetSystemMetrics(SM_YVIRTUALSCREEN);
    SetWindowPos(w, nullptr, dx + (dw - width) / 2, dy + (dh - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CenterOnPrimary(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    SetWindowPos(w, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RunModal(HWND dialog) {
    if (!dialog) return;
    HWND owner = GetWindow(dialog, GW_OWNER);
    const bool reenable = owner && IsWindowEnabled(owner);
    if (reenable) EnableWindow(owner, FALSE);
    MSG msg;
    while (IsWindow(dialog)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam)); // keep the quit for the outer loop
            break;
        }
        if (IsDialogMessageW(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (reenable) {
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
}

} // namespace bemo::ui
