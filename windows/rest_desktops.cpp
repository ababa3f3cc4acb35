#include "windows/rest_desktops.h"

#include <windows.h>

#include <dwmapi.h>
#include <objbase.h>

namespace bemo {

// The shell's virtual desktop manager, IVirtualDesktopManager as documented
// (the system headers declare it only for builds that need Windows 10).
struct ShellVirtualDesktops::Manager : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE IsWindowOnCurrentVirtualDesktop(HWND topLevelWindow, BOOL* onCurrentDesktop) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetWindowDesktopId(HWND topLevelWindow, GUID* desktopId) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveWindowToDesktop(HWND topLevelWindow, REFGUID desktopId) = 0;
};

namespace {

// CLSID_VirtualDesktopManager and IID_IVirtualDesktopManager.
constexpr CLSID kVirtualDesktopManager = {0xaa509086, 0x5ca9, 0x4c25, {0x8f, 0x95, 0x58, 0x9d, 0x3c, 0x07, 0xb4, 0x8a}};
constexpr IID kIVirtualDesktopManager = {0xa5cd92ff, 0x29be, 0x454c, {0x8d, 0x04, 0xd8, 0x28, 0x79, 0xfb, 0x3f, 0x1b}};

} // namespace

// The shell's object goes, and COM with it if this started it.
ShellVirtualDesktops::~ShellVirtualDesktops() {
    if (manager_) manager_->Release();
    if (startedCom_) CoUninitialize();
}

ShellVirtualDesktops::Manager* ShellVirtualDesktops::Open() {
    if (opened_) return manager_;
    opened_ = true;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    startedCom_ = SUCCEEDED(com);
    // Without the class (older systems, or none of the shell's) the window
    // is taken to be where the user is.
    void* made = nullptr;
    if (SUCCEEDED(CoCreateInstance(kVirtualDesktopManager, nullptr, CLSCTX_ALL, kIVirtualDesktopManager, &made)))
        manager_ = static_cast<Manager*>(made);
    return manager_;
}

bool ShellVirtualDesktops::OnUsersDesktop() {
    HWND w = window_.Handle();
    if (!w) return true;
    // The shell cloaks the windows of the other desktops. Without a desktop
    // window manager the call fails, or (bound on first use) does nothing.
    DWORD cloaked = 0;
    if (SUCCEEDED(DwmGetWindowAttribute(w, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked) return false;
    BOOL here = TRUE;
    if (Manager* m = Open(); m && SUCCEEDED(m->IsWindowOnCurrentVirtualDesktop(w, &here)) && !here) return false;
    return true;
}

// The desktop the user looks at is the one of the window in front; the
// shell moves only windows of the calling process, and may not tell the
// desktop of a window of another one (or of its own, which are on all of
// them): then the move fails and the window is shown again instead.
bool ShellVirtualDesktops::MoveToUsersDesktop() {
    HWND w = window_.Handle();
    Manager* m = Open();
    if (!w || !m) return false;
    HWND front = GetForegroundWindow();
    if (!front || front == w) return false;
    BOOL frontHere = FALSE;
    GUID desktop{};
    if (FAILED(m->IsWindowOnCurrentVirtualDesktop(front, &frontHere)) || !frontHere) return false;
    if (FAILED(m->GetWindowDesktopId(front, &desktop)) || desktop == GUID_NULL) return false;
    return SUCCEEDED(m->MoveWindowToDesktop(w, desktop));
}

} // namespace bemo
