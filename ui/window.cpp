/*
 * Implements the window layer on top of Win32. DPI queries use newer user32 and shcore functions
 * when they exist and fall back to the system DPI otherwise. Window::Create makes the window at
 * the system DPI, then FitTo resizes it for its real monitor. On WM_DPICHANGED, Proc calls
 * OnDpiChanged, which repeats FitTo and calls the virtual LayOut. Control tables are created and
 * laid out from design pixels through DesignRect and a per-DPI font cache, and RunModal pumps
 * messages while a dialog lives.
 */
#include "ui/window.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "platform/handles.h"
#include "ui/controls.h"

namespace bemo::ui {

namespace {

// Functions of Windows 10 (1607) and 8.1, looked up once: the program also
// runs where they are missing, with one DPI for every monitor.
struct DpiFunctions {
    // Each pointer is null when user32 lacks the function; every caller tests it and uses the
    // older call otherwise.
    UINT(WINAPI* forWindow)(HWND) = nullptr;
    BOOL(WINAPI* adjustForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* metricForDpi)(int, UINT) = nullptr;
    BOOL(WINAPI* parametersForDpi)(UINT, UINT, PVOID, UINT, UINT) = nullptr;
};

template <typename F>
void Find(F& fn, HMODULE module, const char* name) {
    // A null module leaves fn null, so a missing DLL counts the same as a missing function.
    if (module) fn = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const DpiFunctions& DpiApi() {
    // The function-local static is filled on the first call only, and its initialisation is
    // thread-safe.
    static const DpiFunctions f = [] {
        DpiFunctions d;
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        Find(d.forWindow, user32, "GetDpiForWindow");
        Find(d.adjustForDpi, user32, "AdjustWindowRectExForDpi");
        Find(d.metricForDpi, user32, "GetSystemMetricsForDpi");
        Find(d.parametersForDpi, user32, "SystemParametersInfoForDpi");
        return d;
    }();
    return f;
}

// A monitor's DPI comes from the shell's scaling library (Windows 8.1 on),
// loaded only by the processes that ask.
using ForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
ForMonitorFn ForMonitor() {
    static const ForMonitorFn fn = [] {
        ForMonitorFn f = nullptr;
        // LOAD_LIBRARY_SEARCH_SYSTEM32 loads shcore only from the system directory; the module is
        // not freed here, so the cached pointer stays usable.
        Find(f, LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "GetDpiForMonitor");
        return f;
    }();
    return fn;
}

constexpr UINT kWmDpiChanged = 0x02E0; // WM_DPICHANGED

} // namespace

// ---------------------------------------------------------------------------
// DPI.

UINT SystemDpi() {
    // Read once from the screen's LOGPIXELSY; a zero or negative value gives 96.
    static UINT dpi = [] {
        const win::WindowDc screen(nullptr);
        const int d = GetDeviceCaps(screen.Get(), LOGPIXELSY);
        return static_cast<UINT>(d > 0 ? d : 96);
    }();
    return dpi;
}

UINT WindowDpi(HWND w) {
    if (const auto forWindow = DpiApi().forWindow) {
        // GetDpiForWindow returns 0 for a handle it cannot use; the system DPI is returned then.
        if (const UINT d = forWindow(w)) return d;
        return SystemDpi();
    }
    // Without GetDpiForWindow, the nearest monitor's DPI is asked, and that call itself falls back
    // to the system DPI.
    return MonitorDpi(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST));
}

UINT MonitorDpi(HMONITOR monitor) {
    UINT x = 0, y = 0;
    // Only the vertical value is returned; a failed call, or a zero, gives the system DPI.
    if (const auto fn = ForMonitor(); fn && SUCCEEDED(fn(monitor, 0 /* effective DPI */, &x, &y)) && y) return y;
    return SystemDpi();
}

int Scale(int designPx, UINT dpi) { return ScaleToDpi(designPx, dpi); }

int SystemMetric(int index, UINT dpi) {
    if (const auto fn = DpiApi().metricForDpi) return fn(index, dpi);
    // Without GetSystemMetricsForDpi, the metric at the system DPI is rescaled: a 17-pixel scroll
    // bar at 96 becomes MulDiv(17, 144, 96) = 26 at 144 (25.5 rounded away from zero).
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

HFONT CreateMenuFont(UINT dpi) {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    // When the DPI-aware call exists and succeeds, the metrics already suit dpi; otherwise they
    // are fetched for the system DPI and only the menu font height is scaled.
    if (const auto fn = DpiApi().parametersForDpi; fn && fn(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0, dpi))
        return CreateFontIndirectW(&ncm.lfMenuFont);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) return nullptr;
    // MulDiv keeps the sign, so a negative character height stays negative.
    ncm.lfMenuFont.lfHeight = MulDiv(ncm.lfMenuFont.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    return CreateFontIndirectW(&ncm.lfMenuFont);
}

Extent FrameSize(DWORD style, DWORD exStyle, UINT dpi) {
    // An empty rectangle grown by the adjust call holds only the frame: left and top go negative,
    // so right-left is both side borders and bottom-top is caption plus borders.
    RECT r{0, 0, 0, 0};
    if (const auto fn = DpiApi().adjustForDpi)
        fn(&r, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return Extent{r.right - r.left, r.bottom - r.top};
}

RECT WorkAreaOf(const RECT& r) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    // The monitor is the one with the largest overlap with r, or else the nearest. If its info
    // cannot be read, the primary work area is used, and the whole screen if that query fails too.
    if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi)) return mi.rcWork;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

void KeepInWorkArea(HWND w) {
    RECT r;
    if (!GetWindowRect(w, &r)) return;
    // SetWindowPos is called only when left or top changed, and SWP_NOSIZE keeps the window's
    // size.
    const Box placed = PlaceInside(ToBox(r), ToBox(WorkAreaOf(r)));
    if (placed.left != r.left || placed.top != r.top)
        SetWindowPos(w, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------
// Base window.

Window::~Window() {
    // A window already gone (hwnd_ cleared at WM_NCDESTROY) needs nothing more.
    if (!hwnd_) return;
    // The derived form is gone already: no message may reach it.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(std::exchange(hwnd_, nullptr));
}

void Window::Destroy() {
    if (hwnd_) {
        HWND h = hwnd_;
        DestroyWindow(h); // WM_NCDESTROY clears hwnd_
        // Afterwards hwnd_ is null, whatever DestroyWindow did.
        hwnd_ = nullptr;
    }
}

// FormDesign's defaults leave give at 0 and fit true, so this form too is fitted to the work area.
bool Window::Create(HINSTANCE inst, const wchar_t* className, const wchar_t* caption, DWORD style, DWORD exStyle,
                    int x, int y, int clientW, int clientH, HWND owner, HICON icon, HBRUSH background) {
    FormDesign design;
    design.className = className;
    design.caption = caption;
    design.style = style;
    design.exStyle = exStyle;
    design.x = x;
    design.y = y;
    design.clientW = clientW;
    design.clientH = clientH;
    design.owner = owner;
    design.icon = icon;
    design.background = background;
    return Create(inst, design);
}

bool Window::Create(HINSTANCE inst, const FormDesign& design) {
    // Class names registered by this process. A name is registered once, with the icon, background
    // and instance of the first design that uses it.
    static std::set<std::wstring> registered;
    if (!registered.count(design.className)) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = Proc;
        wc.hInstance = inst;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = design.background;
        wc.hIcon = design.icon;
        wc.hIconSm = design.icon;
        wc.lpszClassName = design.className;
        // A class that already exists counts as success and is remembered like one registered
        // here.
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
        registered.insert(design.className);
    }
    design_ = design;
    // Created for the system's DPI first; once the window exists it knows
    // its monitor, and takes that monitor's DPI and work area.
    const UINT guess = SystemDpi();
    dpi_ = guess;
    const Extent frame = FrameSize(design.style, design.exStyle, guess);
    // CW_USEDEFAULT passes through unscaled; any other design position is scaled like a size, so x
    // = 100 at 120 DPI gives 125.
    const int px = design.x == CW_USEDEFAULT ? CW_USEDEFAULT : ui::Scale(design.x, guess);
    const int py = design.y == CW_USEDEFAULT ? CW_USEDEFAULT : ui::Scale(design.y, guess);
    // `this` travels as lpCreateParams; Proc stores it at WM_NCCREATE, so messages sent during
    // creation already reach the object.
    HWND h = CreateWindowExW(design.exStyle, design.className, design.caption, design.style, px, py,
                             ui::Scale(design.clientW, guess) + frame.width, ui::Scale(design.clientH, guess) + frame.height,
                             design.owner, nullptr, inst, this);
    if (!h) return false;
    RECT r;
    GetWindowRect(h, &r);
    // The monitor the window landed on may not have the system DPI, so the window is refitted at
    // that monitor's DPI from the place it was given.
    FitTo(WindowDpi(h), r);
    return true;
}

void Window::FitTo(UINT dpi, const RECT& place) {
    const Extent frame = FrameSize(design_.style, design_.exStyle, dpi);
    const RECT work = WorkAreaOf(place);
    // The design scaled to dpi; this stays the size when design_.fit is false.
    Extent client{ui::Scale(design_.clientW, dpi), ui::Scale(design_.clientH, dpi)};
    dpi_ = dpi;
    if (design_.fit) {
        const ClientFit fit = FitClient(Extent{design_.clientW, design_.clientH}, design_.give, dpi, frame,
                                        Extent{work.right - work.left, work.bottom - work.top});
        // FitClient may choose a DPI below the monitor's when the design does not fit. Dpi() then
        // differs from `dpi`, and LayOut draws the contents smaller.
        dpi_ = fit.dpi;
        client = Extent{fit.width, fit.height};
    }
    // The box starts at place's top-left corner with the computed size; with fit it is then pulled
    // inside the work area.
    Box box{place.left, place.top, place.left + client.width + frame.width, place.top + client.height + frame.height};
    if (design_.fit) box = PlaceInside(box, ToBox(work));
    SetWindowPos(hwnd_, nullptr, box.left, box.top, box.Width(), box.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // Should the system draw the frame at another size than it said (a
    // frame that keeps the old DPI's metrics), the client area still gets
    // its size.
    RECT got;
    GetClientRect(hwnd_, &got);
    // How far the real client area falls short. If the client should be 400 wide but got 396, dw =
    // 4 and the window grows by 4.
    const int dw = client.width - got.right, dh = client.height - got.bottom;
    if (dw || dh) {
        box.right += dw;
        box.bottom += dh;
        // The enlarged box may now overhang the work area, so it is placed inside again.
        if (design_.fit) box = PlaceInside(box, ToBox(work));
        SetWindowPos(hwnd_, nullptr, box.left, box.top, box.Width(), box.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Window::OnDpiChanged(UINT dpi, const RECT& suggested) {
    // FitTo must run first: it sets Dpi(), which LayOut reads. The redraw then repaints the frame
    // and the children at the new scale.
    FitTo(dpi, suggested);
    LayOut();
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }

LRESULT CALLBACK Window::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Window* self = nullptr;
    // WM_NCCREATE is the first message that carries lpCreateParams. Earlier messages, such as
    // WM_GETMINMAXINFO, find no pointer and go to DefWindowProcW.
    if (msg == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // The form handles WM_NCDESTROY first; then the link is cut so that no later message
        // reaches the object, and a null hwnd_ tells Destroy and the destructor that nothing is
        // left.
        const LRESULT r = self->HandleMessage(msg, wp, lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return r;
    }
    // lp points to the suggested window rectangle; a message with a null lp goes to HandleMessage
    // instead.
    if (msg == kWmDpiChanged && lp) {
        // wParam holds the new DPI (the same along both axes).
        self->OnDpiChanged(LOWORD(wp), *reinterpret_cast<const RECT*>(lp));
        return 0;
    }
    return self->HandleMessage(msg, wp, lp);
}

// ---------------------------------------------------------------------------
// Fonts and design tables.

HFONT GetFont(const FontDesign& font, UINT dpi) {
    using Key = std::tuple<std::wstring, int, bool, bool, BYTE, UINT>;
    // The cache is keyed by every field of the design plus dpi. Fonts are not deleted here, so a
    // returned handle stays valid for the life of the process.
    static std::map<Key, HFONT> fonts;
    const Key key{font.face, font.height, font.bold, font.underline, font.charset, dpi};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    LOGFONTW lf{};
    // A negative height asks for character height, scaled: 12 at 144 DPI gives -18.
    lf.lfHeight = -ui::Scale(font.height, dpi);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = font.underline ? TRUE : FALSE;
    lf.lfCharSet = font.charset;
    lf.lfQuality = DEFAULT_QUALITY;
    // The face name is cut to LF_FACESIZE - 1 characters and always terminated.
    lstrcpynW(lf.lfFaceName, font.face, LF_FACESIZE);
    HFONT f = CreateFontIndirectW(&lf);
    fonts.emplace(key, f);
    return f;
}

namespace {

bool IsUpDown(const ControlDesign& s) { return lstrcmpiW(s.windowClass, L"msctls_updown32") == 0; }

// The place of control `i` at `dpi`, relative to its parent. Edges are
// rounded on the form's grid (from the form's origin), so that a control and
// the container it lies in keep their design relation: no child ends a
// pixel past its parent's edge.
RECT DesignRect(const ControlDesign* designs, size_t i, UINT dpi) {
    int ox = 0, oy = 0;
    // Adds up the ancestors' design offsets to get the parent's origin on the form. p < i stops at
    // a parent index that is not earlier in the table.
    for (int p = designs[i].parent; p >= 0 && static_cast<size_t>(p) < i; p = designs[p].parent) {
        ox += designs[p].x;
        oy += designs[p].y;
    }
    const ControlDesign& s = designs[i];
    // Each edge is rounded from the form's origin. Take a parent at design x = 1 and a child at x
    // = 1 inside it, at 144 DPI. The parent's left is Scale(1) = 2 and the child's is Scale(2) -
    // Scale(1) = 1, so the child sits at 3 = Scale(2) on the form. Scaling the child's 1 on its
    // own would give 2, putting it at 4.
    auto at = [dpi](int origin, int v) { return ui::Scale(origin + v, dpi) - ui::Scale(origin, dpi); };
    return RECT{at(ox, s.x), at(oy, s.y), at(ox, s.x + s.w), at(oy, s.y + s.h)};
}

} // namespace

std::vector<HWND> CreateControls(HWND form, const ControlDesign* designs, size_t count, const FontDesign& formFont,
                                 UINT dpi) {
    std::vector<HWND> out;
    out.reserve(count);
    HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form, GWLP_HINSTANCE));
    RegisterControlClasses(inst);
    for (size_t i = 0; i < count; ++i) {
        const ControlDesign& s = designs[i];
        // A parent index of -1, or one not yet created, puts the control on the form; an earlier
        // index uses the handle already in out.
        HWND parent = s.parent >= 0 && static_cast<size_t>(s.parent) < out.size() ? out[static_cast<size_t>(s.parent)]
                                                                                  : form;
        const RECT r = DesignRect(designs, i, dpi);
        HWND h = CreateWindowExW(s.exStyle, s.windowClass, s.text ? s.text : L"", WS_CHILD | s.style, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(s.id)), inst, nullptr);
        // Each control gets its own font, or the form's, at the same dpi as its place.
        if (h) SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont(s.font ? *s.font : formFont, dpi)), FALSE);
        // Every entry is pushed, null or not, so out's indexes keep matching the table's and later
        // parent lookups find the right handle.
        out.push_back(h);
    }
    return out;
}

void LayOutControls(const std::vector<HWND>& controls, const ControlDesign* designs, size_t count,
                    const FontDesign& formFont, UINT dpi) {
    // Only entries present both in the table and in the handle list are touched.
    const size_t n = std::min(count, controls.size());
    for (size_t i = 0; i < n; ++i) {
        HWND h = controls[i];
        // Up-down controls are skipped in this pass; they are sized from their buddies once those
        // have their new places.
        if (!h || IsUpDown(designs[i])) continue;
        const RECT r = DesignRect(designs, i, dpi);
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont(designs[i].font ? *designs[i].font : formFont, dpi)),
                     FALSE);
        SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // An up-down control sits at the right edge of its buddy, which gives
    // up that width: both again at the new size.
    constexpr UINT kGetBuddy = WM_USER + 106, kSetBuddy = WM_USER + 105; // UDM_GETBUDDY, UDM_SETBUDDY
    for (size_t i = 0; i < n; ++i) {
        HWND h = controls[i];
        if (!h || !IsUpDown(designs[i])) continue;
        HWND buddy = reinterpret_cast<HWND>(SendMessageW(h, kGetBuddy, 0, 0));
        if (!buddy) continue;
        RECT br;
        GetWindowRect(buddy, &br);
        // The width is the vertical scroll bar width at this dpi, and the height is the buddy's
        // current height.
        SetWindowPos(h, nullptr, 0, 0, SystemMetric(SM_CXVSCROLL, dpi), br.bottom - br.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Setting the same buddy again makes the up-down control attach to it anew at the buddy's
        // new size.
        SendMessageW(h, kSetBuddy, reinterpret_cast<WPARAM>(buddy), 0);
    }
}

void SortChildrenInReadingOrder(HWND parent) {
    std::vector<HWND> children;
    std::vector<Box> boxes;
    // Only direct children, walked in their current z-order; children[k] and boxes[k] describe the
    // same window.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        children.push_back(c);
        boxes.push_back(ToBox(RectInParent(c)));
    }
    // Each child is inserted after the one placed before it, starting from the top, so the z-order
    // ends up matching ReadingOrder's list.
    HWND after = HWND_TOP;
    for (size_t i : ReadingOrder(boxes)) {
        SetWindowPos(children[i], after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = children[i];
    }
}

// ---------------------------------------------------------------------------
// Helpers.

std::wstring GetText(HWND w) {
    const int n = GetWindowTextLengthW(w);
    // One extra slot for the terminator GetWindowTextW writes. The string is then cut to the
    // number of characters copied, or emptied when none were.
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
    // The virtual desktop may start at negative coordinates, so its origin is added to the centred
    // offset.
    SetWindowPos(w, nullptr, dx + (dw - width) / 2, dy + (dh - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A window centred on the whole desktop can fall across monitors or outside every work area,
    // so it is pulled inside one.
    KeepInWorkArea(w);
}

void CenterOnPrimary(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    // The primary monitor's origin is (0,0), so the screen size alone centres the window; the
    // taskbar is taken into account only by KeepInWorkArea.
    SetWindowPos(w, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    KeepInWorkArea(w);
}

void RunModal(HWND dialog) {
    if (!dialog) return;
    HWND owner = GetWindow(dialog, GW_OWNER);
    // The owner is re-enabled only if this loop disabled it, so an owner that was already
    // disabled, for example by an outer modal loop, stays disabled.
    const bool reenable = owner && IsWindowEnabled(owner);
    if (reenable) EnableWindow(owner, FALSE);
    MSG msg;
    while (IsWindow(dialog)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW returns 0 for WM_QUIT, whose wParam is the exit code, and -1 on error; both
        // end this loop.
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
        // The dialog that held the activation is gone, so the owner is activated again.
        SetActiveWindow(owner);
    }
}

} // namespace bemo::ui
