// Move-only owners of the system's handles: each frees its handle the one
// way the handle must be freed, once, when the owner goes. Use them for
// every handle a function or an object holds beyond a line or two.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <utility>

namespace bemo::win {

// The owner of one handle of a kind described by Traits: `Invalid()` is the
// value that holds nothing, `Close(h)` frees a held handle.
template <typename Traits>
class Owned {
public:
    using Handle = typename Traits::Handle;

    Owned() = default;
    explicit Owned(Handle h) : h_(h) {}
    ~Owned() { Reset(); }
    Owned(Owned&& o) noexcept : h_(o.Release()) {}
    Owned& operator=(Owned&& o) noexcept {
        if (this != &o) Reset(o.Release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle Get() const { return h_; }
    explicit operator bool() const { return h_ != Traits::Invalid(); }
    // Gives the handle up without freeing it.
    Handle Release() { return std::exchange(h_, Traits::Invalid()); }
    void Reset(Handle h = Traits::Invalid()) {
        if (h_ != Traits::Invalid()) Traits::Close(h_);
        h_ = h;
    }
    // For calls that hand a handle out through a pointer.
    Handle* Put() {
        Reset();
        return &h_;
    }

private:
    Handle h_ = Traits::Invalid();
};

namespace traits {
struct Kernel { // CloseHandle; null holds nothing
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { CloseHandle(h); }
};
struct File { // CloseHandle; INVALID_HANDLE_VALUE holds nothing
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { CloseHandle(h); }
};
template <typename T>
struct Gdi {
    using Handle = T;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteObject(h); }
};
struct Dc { // a memory DC of CreateCompatibleDC
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteDC(h); }
};
struct Icon {
    using Handle = HICON;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DestroyIcon(h); }
};
struct ImageList {
    using Handle = HIMAGELIST;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ImageList_Destroy(h); }
};
struct Menu {
    using Handle = HMENU;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DestroyMenu(h); }
};
struct Key {
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { RegCloseKey(h); }
};
struct Hook {
    using Handle = HHOOK;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { UnhookWindowsHookEx(h); }
};
struct EnhMetafile {
    using Handle = HENHMETAFILE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteEnhMetaFile(h); }
};
struct View { // a mapped view of MapViewOfFile
    using Handle = void*;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { UnmapViewOfFile(h); }
};
} // namespace traits

using KernelHandle = Owned<traits::Kernel>;
using FileHandle = Owned<traits::File>;
using BitmapHandle = Owned<traits::Gdi<HBITMAP>>;
using FontHandle = Owned<traits::Gdi<HFONT>>;
using BrushHandle = Owned<traits::Gdi<HBRUSH>>;
using PenHandle = Owned<traits::Gdi<HPEN>>;
using RegionHandle = Owned<traits::Gdi<HRGN>>;
using MemoryDc = Owned<traits::Dc>;
using IconHandle = Owned<traits::Icon>;
using ImageListHandle = Owned<traits::ImageList>;
using MenuHandle = Owned<traits::Menu>;
using KeyHandle = Owned<traits::Key>;
using HookHandle = Owned<traits::Hook>;
using MetafileHandle = Owned<traits::EnhMetafile>;
using MappedView = Owned<traits::View>;

// A window's DC of GetDC, given back with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND w) : w_(w), dc_(GetDC(w)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(w_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND w_;
    HDC dc_;
};

// The DC of BeginPaint for one WM_PAINT, ended with EndPaint.
class PaintDc {
public:
    explicit PaintDc(HWND w) : w_(w), dc_(BeginPaint(w, &ps_)) {}
    ~PaintDc() { EndPaint(w_, &ps_); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    HDC Get() const { return dc_; }
    const PAINTSTRUCT& Paint() const { return ps_; }

private:
    HWND w_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// An object selected into a DC for a scope; the one selected before comes
// back when the scope ends.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selection() {
        if (old_ && old_ != HGDI_ERROR) SelectObject(dc_, old_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A COM interface pointer, released once.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) {
            Reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void Reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }
    // For calls that hand an interface out through a void**.
    void** PutVoid() {
        Reset();
        return reinterpret_cast<void**>(&p_);
    }

private:
    T* p_ = nullptr;
};

} // namespace bemo::win
