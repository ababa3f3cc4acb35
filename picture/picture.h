// A picture loaded from a file or from memory, drawn into a device context
// either fitted into a rectangle (scaled up or down, proportions kept,
// centred) or at its own size. Raster pictures keep their transparency;
// EMF and WMF pictures stay vector metafiles.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "picture/raster.h"
#include "platform/handles.h"

namespace bemo {

class Picture {
public:
    Picture() = default;
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Loads a file by its extension: .jpg/.jpeg, .gif, .bmp, .ico, .emf, .wmf
    // (any case). On failure the picture is empty and `error` (if given)
    // holds a UTF-8 text to show to the user.
    bool LoadFile(std::string_view utf8Path, std::string* error = nullptr);
    // A GIF image held in memory.
    bool LoadGif(const void* data, size_t size, std::string* error = nullptr);
    // A GIF image in an RCDATA resource of `module`.
    bool LoadGifResource(HINSTANCE module, int resourceId, std::string* error = nullptr);

    void Clear();
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    bool IsMetafile() const { return static_cast<bool>(metafile_); }
    // Size in pixels; metafiles in pixels at 100 % (96 DPI).
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixels of a raster picture (premultiplied); empty for metafiles.
    const Raster& Pixels() const { return raster_; }

    // Scaled up or down to fit `box`, proportions kept, centred in it.
    void DrawFit(HDC dc, const RECT& box) const;
    // At its own size with its top-left corner at (x, y).
    void Draw(HDC dc, int x, int y) const;
    // Stretched to exactly `rect`.
    void DrawStretched(HDC dc, const RECT& rect) const;

    // A size x size icon of the picture (fitted, centred, transparency kept),
    // or nullptr for an empty picture. The caller destroys it (DestroyIcon).
    HICON CreateIcon(int size) const;

private:
    bool SetRaster(Raster&& raster);
    bool LoadBitmapFile(const std::wstring& path, std::string& error);
    bool LoadIconFile(const std::wstring& path, std::string_view bytes, std::string& error);
    bool LoadEmfFile(const std::wstring& path, std::string& error);
    bool LoadWmf(std::string_view bytes, std::string& error);
    void ReleaseCache() const;

    int width_ = 0;
    int height_ = 0;
    Raster raster_;
    win::MetafileHandle metafile_;
    // Drawing caches: the picture and its last scaled copy as DIB sections.
    mutable win::BitmapHandle full_;
    mutable win::BitmapHandle scaled_;
    mutable int scaledWidth_ = 0;
    mutable int scaledHeight_ = 0;
};

// The images of a built-in strip: square images side by side, stored as two
// GIF resources of `module` (the colours at `colourId`, the alpha as grey
// levels at `alphaId`), as size x size pictures (resampled when the strip
// holds them at another size). Empty on failure.
std::vector<Raster> LoadImageStrip(HMODULE module, int colourId, int alphaId, int size, std::string* error = nullptr);
// An image list of the pictures (all of one square size), alpha kept.
// nullptr when there are none; the caller destroys it (ImageList_Destroy).
HIMAGELIST ImageListOf(const std::vector<Raster>& images);

} // namespace bemo
