#include "picture/picture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "picture/decode.h"
#include "platform/text.h"

namespace bemo {
namespace {

using win::ErrorText;
using win::Widen;

constexpr DWORD kMaxFileBytes = 256u * 1024 * 1024;

// A metafile's size, kept in millimetres, is given in pixels at 100 % (96
// DPI); the windows scale it as they scale their designs.
constexpr int kMetafileDpi = 96;

std::string OpenError(std::string_view path, DWORD code) {
    return "不能打开图片文件 \"" + std::string(path) + "\": " + ErrorText(code);
}

// The whole file; false with the system's reason when it cannot be read.
bool ReadWholeFile(const std::wstring& path, std::string_view utf8Path, std::string& bytes, std::string& error) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = OpenError(utf8Path, GetLastError());
        return false;
    }
    bool ok = false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        error = OpenError(utf8Path, GetLastError());
    } else if (size.QuadPart > kMaxFileBytes) {
        error = "图片文件太大, 无法显示";
    } else {
        try {
            bytes.resize(static_cast<size_t>(size.QuadPart));
            DWORD got = 0;
            ok = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                                   got == bytes.size());
            if (!ok) error = OpenError(utf8Path, GetLastError());
        } catch (const std::bad_alloc&) {
            error = "内存不足, 无法读取图片文件";
        }
    }
    CloseHandle(file);
    return ok;
}

bool FileReadable(const std::wstring& path, std::string_view utf8Path, std::string& error) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = OpenError(utf8Path, GetLastError());
        return false;
    }
    CloseHandle(file);
    return true;
}

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

HBITMAP CreateDib(int width, int height, void** bits) {
    BITMAPINFO bi = TopDown32(width, height);
    return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

HBITMAP DibOfRaster(const Raster& raster) {
    void* bits = nullptr;
    HBITMAP bmp = CreateDib(raster.width, raster.height, &bits);
    if (bmp) std::memcpy(bits, raster.pixels.data(), raster.pixels.size() * sizeof(uint32_t));
    return bmp;
}

// Any bitmap as top-down 32-bit pixels (alpha bytes as the bitmap holds them).
bool ReadBitmapPixels(HBITMAP bmp, int width, int height, uint32_t* out) {
    BITMAPINFO bi = TopDown32(width, height);
    HDC screen = GetDC(nullptr);
    const int lines = GetDIBits(screen, bmp, 0, static_cast<UINT>(height), out, &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return lines == height;
}

bool HasAlpha(const std::vector<uint32_t>& pixels) {
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; });
}

// Straight-alpha pixels (alpha kept only if some pixel has one) made premultiplied.
void FinishStraight(Raster& raster, bool alphaMeaningful) {
    if (!alphaMeaningful || !HasAlpha(raster.pixels)) {
        for (uint32_t& p : raster.pixels) p |= 0xFF000000u;
        raster.opaque = true;
        return;
    }
    for (uint32_t& p : raster.pixels)
        p = PremultipliedPixel(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                               static_cast<uint8_t>(p >> 24));
    UpdateOpaque(raster);
}

bool RasterOfBitmap(HBITMAP bmp, Raster& raster) {
    DIBSECTION ds{};
    BITMAP bm{};
    const int got = GetObjectW(bmp, sizeof ds, &ds);
    if (got == sizeof ds) bm = ds.dsBm;
    else if (!GetObjectW(bmp, sizeof bm, &bm)) return false;
    const int width = bm.bmWidth, height = std::abs(bm.bmHeight);
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPicturePixels) return false;
    raster.width = width;
    raster.height = height;
    raster.pixels.assign(static_cast<size_t>(width) * height, 0);
    const bool plain32 = got == sizeof ds && bm.bmBitsPixel == 32 && bm.bmBits &&
                         (ds.dsBmih.biCompression == BI_RGB ||
                          (ds.dsBmih.biCompression == BI_BITFIELDS && ds.dsBitfields[0] == 0xFF0000 &&
                           ds.dsBitfields[1] == 0xFF00 && ds.dsBitfields[2] == 0xFF));
    if (plain32) {
        // Read the section directly, so the alpha bytes survive unchanged.
        const bool topDown = ds.dsBmih.biHeight < 0;
        for (int y = 0; y < height; ++y) {
            const auto* src = static_cast<const uint8_t*>(bm.bmBits) +
                              static_cast<size_t>(topDown ? y : height - 1 - y) * bm.bmWidthBytes;
            std::memcpy(&raster.pixels[static_cast<size_t>(y) * width], src, static_cast<size_t>(width) * 4);
        }
    } else if (!ReadBitmapPixels(bmp, width, height, raster.pixels.data())) {
        return false;
    }
    FinishStraight(raster, plain32);
    return true;
}

struct IconInfo {
    ICONINFO info{};
    ~IconInfo() {
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
};

bool RasterOfIcon(HICON icon, Raster& raster) {
    IconInfo ii;
    if (!GetIconInfo(icon, &ii.info) || !ii.info.hbmMask) return false;
    BITMAP mb{};
    if (!GetObjectW(ii.info.hbmMask, sizeof mb, &mb)) return false;
    const int width = mb.bmWidth;
    const int height = ii.info.hbmColor ? mb.bmHeight : mb.bmHeight / 2;
    if (width <= 0 || height <= 0) return false;
    std::vector<uint32_t> mask(static_cast<size_t>(width) * mb.bmHeight);
    if (!ReadBitmapPixels(ii.info.hbmMask, width, mb.bmHeight, mask.data())) return false;
    raster.width = width;
    raster.height = height;
    raster.pixels.assign(static_cast<size_t>(width) * height, 0);
    if (ii.info.hbmColor) {
        if (!ReadBitmapPixels(ii.info.hbmColor, width, height, raster.pixels.data())) return false;
        if (HasAlpha(raster.pixels)) {
            FinishStraight(raster, true);
            return true;
        }
        for (size_t i = 0; i < raster.pixels.size(); ++i)
            raster.pixels[i] = (mask[i] & 0xFFFFFF) ? 0 : (raster.pixels[i] | 0xFF000000u);
    } else {
        // Monochrome icon: AND mask above, XOR image below. Inverting pixels
        // (both set) cannot be shown as a plain picture; they become black.
        for (size_t i = 0; i < raster.pixels.size(); ++i) {
            const bool andBit = mask[i] & 0xFFFFFF;
            const bool xorBit = mask[i + raster.pixels.size()] & 0xFFFFFF;
            raster.pixels[i] = andBit ? (xorBit ? 0xFF000000u : 0) : (xorBit ? 0xFFFFFFFFu : 0xFF000000u);
        }
    }
    UpdateOpaque(raster);
    return true;
}

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }

// Renders a metafile into width x height pixels. It is drawn twice, on black
// and on white, and the difference gives each pixel's coverage.
Raster RasterOfMetafile(HENHMETAFILE metafile, int width, int height) {
    Raster raster;
    void* black = nullptr;
    void* white = nullptr;
    HBITMAP onBlack = CreateDib(width, height, &black);
    HBITMAP onWhite = CreateDib(width, height, &white);
    HDC dc = CreateCompatibleDC(nullptr);
    if (onBlack && onWhite && dc) {
        const size_t n = static_cast<size_t>(width) * height;
        std::memset(black, 0, n * 4);
        std::memset(white, 0xFF, n * 4);
        const RECT rect{0, 0, width, height};
        for (HBITMAP bmp : {onBlack, onWhite}) {
            HGDIOBJ old = SelectObject(dc, bmp);
            PlayEnhMetaFile(dc, metafile, &rect);
            GdiFlush();
            SelectObject(dc, old);
        }
        raster.width = width;
        raster.height = height;
        raster.pixels.resize(n);
        const auto* b = static_cast<const uint32_t*>(black);
        const auto* w = static_cast<const uint32_t*>(white);
        for (size_t i = 0; i < n; ++i) {
            // On black a pixel shows c*a, on white c*a + 255*(1-a): per channel.
            int alpha = 0;
            for (int shift = 0; shift < 24; shift += 8)
                alpha = std::max(alpha, 255 - (static_cast<int>((w[i] >> shift) & 0xFF) -
                                               static_cast<int>((b[i] >> shift) & 0xFF)));
            const uint32_t pr = std::min<uint32_t>((b[i] >> 16) & 0xFF, alpha);
            const uint32_t pg = std::min<uint32_t>((b[i] >> 8) & 0xFF, alpha);
            const uint32_t pb = std::min<uint32_t>(b[i] & 0xFF, alpha);
            raster.pixels[i] = (static_cast<uint32_t>(alpha) << 24) | (pr << 16) | (pg << 8) | pb;
        }
        UpdateOpaque(raster);
    }
    if (dc) DeleteDC(dc);
    if (onBlack) DeleteObject(onBlack);
    if (onWhite) DeleteObject(onWhite);
    return raster;
}

void Blit(HDC dc, HBITMAP bmp, bool opaque, int x, int y, int width, int height) {
    HDC mem = CreateCompatibleDC(dc);
    if (!mem) return;
    HGDIOBJ old = SelectObject(mem, bmp);
    if (opaque) {
        BitBlt(dc, x, y, width, height, mem, 0, 0, SRCCOPY);
    } else {
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, x, y, width, height, mem, 0, 0, width, height, blend);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
}

} // namespace

Picture::~Picture() { Clear(); }

Picture::Picture(Picture&& other) noexcept { *this = std::move(other); }

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        Clear();
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        raster_ = std::exchange(other.raster_, Raster{});
        metafile_ = std::exchange(other.metafile_, nullptr);
        full_ = std::exchange(other.full_, nullptr);
        scaled_ = std::exchange(other.scaled_, nullptr);
        scaledWidth_ = std::exchange(other.scaledWidth_, 0);
        scaledHeight_ = std::exchange(other.scaledHeight_, 0);
    }
    return *this;
}

void Picture::ReleaseCache() const {
    if (full_) DeleteObject(full_);
    if (scaled_) DeleteObject(scaled_);
    full_ = scaled_ = nullptr;
    scaledWidth_ = scaledHeight_ = 0;
}

void Picture::Clear() {
    ReleaseCache();
    if (metafile_) DeleteEnhMetaFile(metafile_);
    metafile_ = nullptr;
    raster_ = Raster{};
    width_ = height_ = 0;
}

bool Picture::SetRaster(Raster&& raster) {
    raster_ = std::move(raster);
    width_ = raster_.width;
    height_ = raster_.height;
    return true;
}

bool Picture::LoadFile(std::string_view utf8Path, std::string* error) {
    Clear();
    std::string err;
    bool ok = false;
    const std::wstring path = Widen(utf8Path);
    std::string bytes;
    const auto data = [&bytes] { return reinterpret_cast<const uint8_t*>(bytes.data()); };
    switch (FormatFromPath(utf8Path)) {
    case PictureFormat::Jpeg: {
        Raster r;
        ok = ReadWholeFile(path, utf8Path, bytes, err) && DecodeJpeg(data(), bytes.size(), r, err) &&
             SetRaster(std::move(r));
        break;
    }
    case PictureFormat::Gif: {
        Raster r;
        ok = ReadWholeFile(path, utf8Path, bytes, err) && DecodeGif(data(), bytes.size(), r, err) &&
             SetRaster(std::move(r));
        break;
    }
    case PictureFormat::Bmp:
        ok = FileReadable(path, utf8Path, err) && LoadBitmapFile(path, err);
        break;
    case PictureFormat::Ico:
        ok = ReadWholeFile(path, utf8Path, bytes, err) && LoadIconFile(path, bytes, err);
        break;
    case PictureFormat::Emf:
        ok = FileReadable(path, utf8Path, err) && LoadEmfFile(path, err);
        break;
    case PictureFormat::Wmf:
        ok = ReadWholeFile(path, utf8Path, bytes, err) && LoadWmf(bytes, err);
        break;
    case PictureFormat::Unknown:
        err = "不支持的图片格式: \"" + std::string(utf8Path) + "\"";
        break;
    }
    if (!ok) {
        Clear();
        if (error) *error = err;
    }
    return ok;
}

bool Picture::LoadGif(const void* data, size_t size, std::string* error) {
    Clear();
    Raster r;
    std::string err;
    if (!DecodeGif(static_cast<const uint8_t*>(data), size, r, err)) {
        if (error) *error = err;
        return false;
    }
    return SetRaster(std::move(r));
}

bool Picture::LoadGifResource(HINSTANCE module, int resourceId, std::string* error) {
    Clear();
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(resourceId), RT_RCDATA);
    HGLOBAL mem = res ? LoadResource(module, res) : nullptr;
    const void* data = mem ? LockResource(mem) : nullptr;
    if (!data) {
        if (error) *error = "程序中的图片资源 " + std::to_string(resourceId) + " 无法读取: " + ErrorText(GetLastError());
        return false;
    }
    return LoadGif(data, SizeofResource(module, res), error);
}

bool Picture::LoadBitmapFile(const std::wstring& path, std::string& error) {
    HBITMAP bmp = static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!bmp) {
        error = "BMP 图片已损坏, 无法读取";
        return false;
    }
    Raster r;
    const bool ok = RasterOfBitmap(bmp, r);
    DeleteObject(bmp);
    if (!ok) {
        error = "BMP 图片无法读取";
        return false;
    }
    return SetRaster(std::move(r));
}

bool Picture::LoadIconFile(const std::wstring& path, std::string_view bytes, std::string& error) {
    // The directory: reserved 0, type 1, count, then 16-byte entries. The
    // largest image (most colours among equals) is the one shown.
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t count = bytes.size() >= 6 ? Le16(p + 4) : 0;
    if (bytes.size() < 6 || Le16(p) != 0 || Le16(p + 2) != 1 || count == 0 || bytes.size() < 6 + count * 16) {
        error = "ICO 图标文件已损坏, 无法读取";
        return false;
    }
    struct Entry {
        int width, height, bits;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = p + 6 + i * 16;
        entries.push_back({e[0] ? e[0] : 256, e[1] ? e[1] : 256, Le16(e + 6)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.width != b.width ? a.width > b.width : a.bits > b.bits;
    });
    // Should the system not read the largest image (a compressed one, say),
    // the next smaller one is shown.
    HICON icon = nullptr;
    for (const Entry& e : entries) {
        icon = static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, e.width, e.height, LR_LOADFROMFILE));
        if (icon) break;
    }
    if (!icon) {
        error = "ICO 图标文件已损坏, 无法读取";
        return false;
    }
    Raster r;
    const bool ok = RasterOfIcon(icon, r);
    DestroyIcon(icon);
    if (!ok) {
        error = "ICO 图标文件无法读取";
        return false;
    }
    return SetRaster(std::move(r));
}

bool Picture::LoadEmfFile(const std::wstring& path, std::string& error) {
    HENHMETAFILE mf = GetEnhMetaFileW(path.c_str());
    ENHMETAHEADER h{};
    if (!mf || !GetEnhMetaFileHeader(mf, sizeof h, &h)) {
        if (mf) DeleteEnhMetaFile(mf);
        error = "EMF 图元文件已损坏, 无法读取";
        return false;
    }
    const int dpi = kMetafileDpi;
    // The frame is in 0.01 mm and includes its right and bottom edges.
    int w = MulDiv(h.rclFrame.right - h.rclFrame.left, dpi, 2540);
    int hgt = MulDiv(h.rclFrame.bottom - h.rclFrame.top, dpi, 2540);
    if (w <= 0 || hgt <= 0) {
        w = h.rclBounds.right - h.rclBounds.left + 1;
        hgt = h.rclBounds.bottom - h.rclBounds.top + 1;
    }
    if (w <= 0 || hgt <= 0) {
        DeleteEnhMetaFile(mf);
        error = "EMF 图元文件没有内容";
        return false;
    }
    metafile_ = mf;
    width_ = w;
    height_ = hgt;
    return true;
}

bool Picture::LoadWmf(std::string_view bytes, std::string& error) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t size = bytes.size();
    const int dpi = kMetafileDpi;
    int w = 0, h = 0;
    METAFILEPICT mfp{};
    const METAFILEPICT* pict = nullptr;
    // A placeable file starts with a 22-byte header that gives its size.
    if (size >= 22 && Le32(p) == 0x9AC6CDD7u) {
        const int left = static_cast<int16_t>(Le16(p + 6)), top = static_cast<int16_t>(Le16(p + 8));
        const int right = static_cast<int16_t>(Le16(p + 10)), bottom = static_cast<int16_t>(Le16(p + 12));
        const int inch = Le16(p + 14) ? Le16(p + 14) : 1440;
        const int uw = std::abs(right - left), uh = std::abs(bottom - top);
        w = MulDiv(uw, dpi, inch);
        h = MulDiv(uh, dpi, inch);
        mfp.mm = MM_ANISOTROPIC;
        mfp.xExt = MulDiv(uw, 2540, inch);
        mfp.yExt = MulDiv(uh, 2540, inch);
        pict = &mfp;
        p += 22;
        size -= 22;
    }
    // The metafile header: type 1 or 2, header size 9 words, version 0x100 or 0x300.
    const bool header = size >= 18 && (Le16(p) == 1 || Le16(p) == 2) && Le16(p + 2) == 9 &&
                        (Le16(p + 4) == 0x100 || Le16(p + 4) == 0x300);
    HENHMETAFILE mf = header ? SetWinMetaFileBits(static_cast<UINT>(size), p, nullptr, pict) : nullptr;
    if (!mf) {
        error = "WMF 图元文件已损坏, 无法读取";
        return false;
    }
    if (!pict) {
        ENHMETAHEADER eh{};
        GetEnhMetaFileHeader(mf, sizeof eh, &eh);
        w = MulDiv(eh.rclFrame.right - eh.rclFrame.left, dpi, 2540);
        h = MulDiv(eh.rclFrame.bottom - eh.rclFrame.top, dpi, 2540);
    }
    if (w <= 0 || h <= 0) {
        DeleteEnhMetaFile(mf);
        error = "WMF 图元文件没有大小";
        return false;
    }
    metafile_ = mf;
    width_ = w;
    height_ = h;
    return true;
}

void Picture::DrawFit(HDC dc, const RECT& box) const {
    const PlaceRect r = FitCentered(width_, height_, box.right - box.left, box.bottom - box.top);
    if (r.width <= 0) return;
    const RECT target{box.left + r.x, box.top + r.y, box.left + r.x + r.width, box.top + r.y + r.height};
    DrawStretched(dc, target);
}

void Picture::Draw(HDC dc, int x, int y) const {
    const RECT target{x, y, x + width_, y + height_};
    DrawStretched(dc, target);
}

void Picture::DrawStretched(HDC dc, const RECT& rect) const {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (Empty() || w <= 0 || h <= 0) return;
    if (metafile_) {
        PlayEnhMetaFile(dc, metafile_, &rect);
        return;
    }
    HBITMAP bmp = nullptr;
    if (w == width_ && h == height_) {
        if (!full_) full_ = DibOfRaster(raster_);
        bmp = full_;
    } else {
        if (!scaled_ || scaledWidth_ != w || scaledHeight_ != h) {
            if (scaled_) DeleteObject(scaled_);
            scaled_ = nullptr;
            try {
                scaled_ = DibOfRaster(Resample(raster_, w, h));
            } catch (const std::bad_alloc&) {
                scaled_ = nullptr;
            }
            scaledWidth_ = scaled_ ? w : 0;
            scaledHeight_ = scaled_ ? h : 0;
        }
        bmp = scaled_;
    }
    if (bmp) Blit(dc, bmp, raster_.opaque, rect.left, rect.top, w, h);
}

HICON Picture::CreateIcon(int size) const {
    if (Empty() || size <= 0) return nullptr;
    const PlaceRect r = FitCentered(width_, height_, size, size);
    const Raster fitted = metafile_ ? RasterOfMetafile(metafile_, r.width, r.height) : Resample(raster_, r.width, r.height);
    if (fitted.Empty()) return nullptr;

    void* bits = nullptr;
    HBITMAP color = CreateDib(size, size, &bits);
    const int maskStride = ((size + 15) / 16) * 2;
    std::vector<uint8_t> maskBits(static_cast<size_t>(maskStride) * size, 0xFF);
    if (!color) return nullptr;
    auto* px = static_cast<uint32_t*>(bits);
    std::fill(px, px + size * size, 0u);
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const uint32_t p = fitted.At(x, y);
            const uint32_t a = p >> 24;
            if (!a) continue;
            // Icons take straight (not premultiplied) alpha.
            auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
            const int dx = r.x + x, dy = r.y + y;
            px[dy * size + dx] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
            maskBits[static_cast<size_t>(dy) * maskStride + dx / 8] &= static_cast<uint8_t>(~(0x80 >> (dx % 8)));
        }
    }
    HBITMAP mask = CreateBitmap(size, size, 1, 1, maskBits.data());
    ICONINFO ii{TRUE, 0, 0, mask, color};
    HICON icon = mask ? CreateIconIndirect(&ii) : nullptr;
    DeleteObject(color);
    if (mask) DeleteObject(mask);
    return icon;
}

namespace {

// One GIF resource of the module, decoded.
bool GifResource(HMODULE module, int id, Raster& out, std::string& error) {
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
    HGLOBAL mem = res ? LoadResource(module, res) : nullptr;
    const void* data = mem ? LockResource(mem) : nullptr;
    if (!data) {
        error = "程序中的图片资源 " + std::to_string(id) + " 无法读取: " + ErrorText(GetLastError());
        return false;
    }
    return DecodeGif(static_cast<const uint8_t*>(data), SizeofResource(module, res), out, error);
}

} // namespace

std::vector<Raster> LoadImageStrip(HMODULE module, int colourId, int alphaId, int size, std::string* error) {
    Raster colour, alpha;
    std::string err;
    std::vector<Raster> images;
    if (GifResource(module, colourId, colour, err) && GifResource(module, alphaId, alpha, err)) {
        images = CutStrip(CombineAlpha(colour, alpha), size);
        if (images.empty()) err = "程序中的图片资源 " + std::to_string(colourId) + " 无效";
    }
    if (images.empty() && error) *error = err;
    return images;
}

HIMAGELIST ImageListOf(const std::vector<Raster>& images) {
    if (images.empty()) return nullptr;
    const int size = images.front().width;
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, static_cast<int>(images.size()), 0);
    if (!list) return nullptr;
    for (const Raster& image : images) {
        if (image.width != size || image.height != size) continue;
        // Image lists take straight alpha, as icons do.
        void* bits = nullptr;
        HBITMAP bmp = CreateDib(size, size, &bits);
        if (!bmp) continue;
        auto* px = static_cast<uint32_t*>(bits);
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            const uint32_t p = image.pixels[i];
            const uint32_t a = p >> 24;
            auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
            px[i] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
        ImageList_Add(list, bmp, nullptr);
        DeleteObject(bmp);
    }
    return list;
}

} // namespace bemo
