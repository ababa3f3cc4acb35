// Loading a picture: from files by their format, from GIF data and
// resources.
#include "picture/picture.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include "picture/decode.h"
#include "picture/dib.h"
#include "platform/handles.h"
#include "platform/text.h"

namespace bemo {
namespace {

using win::ErrorText;
using win::Widen;

// Files above 256 MiB are rejected before anything is allocated.
constexpr DWORD kMaxFileBytes = 256u * 1024 * 1024;

// A metafile's size, kept in millimetres, is given in pixels at 100 % (96
// DPI); the windows scale it as they scale their designs.
constexpr int kMetafileDpi = 96;

std::string OpenError(std::string_view path, DWORD code) {
    return "不能打开图片文件 \"" + std::string(path) + "\": " + ErrorText(code);
}

// The whole file; false with the system's reason when it cannot be read.
bool ReadWholeFile(const std::wstring& path, std::string_view utf8Path, std::string& bytes, std::string& error) {
    // The share flags let the file open even while another program has it open for writing or
    // deletion.
    const win::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        error = OpenError(utf8Path, GetLastError());
        return false;
    }
    bool ok = false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) {
        error = OpenError(utf8Path, GetLastError());
    } else if (size.QuadPart > kMaxFileBytes) {
        error = "图片文件太大, 无法显示";
    } else {
        try {
            bytes.resize(static_cast<size_t>(size.QuadPart));
            DWORD got = 0;
            // An empty file reads nothing and counts as success with empty bytes; the decoders
            // then reject it. A short read counts as failure.
            ok = bytes.empty() || (ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) &&
                                   got == bytes.size());
            if (!ok) error = OpenError(utf8Path, GetLastError());
        } catch (const std::bad_alloc&) {
            error = "内存不足, 无法读取图片文件";
        }
    }
    return ok;
}

// Used for formats the system loads from the path itself (BMP, EMF). It opens the file only to get
// a specific error text, since those calls give none, and closes it at once.
bool FileReadable(const std::wstring& path, std::string_view utf8Path, std::string& error) {
    const win::FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = OpenError(utf8Path, GetLastError());
        return false;
    }
    return true;
}

// Little-endian reads; the caller must make sure the bytes exist.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }

} // namespace

// Each branch is an && chain, so the first failing step stops it and leaves its text in `err`.
// Clear runs before loading and again after a failure, so no partial state survives.
bool Picture::LoadFile(std::string_view utf8Path, std::string* error) {
    Clear();
    std::string err;
    bool ok = false;
    const std::wstring path = Widen(utf8Path);
    std::string bytes;
    // The pointer is taken when called, after ReadWholeFile has resized `bytes`; taken earlier, it
    // could point at storage the resize replaced.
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

// On failure the picture stays cleared; on success it takes the decoded raster.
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

// The resource data belongs to the module, so it is decoded in place without a copy.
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

// LR_CREATEDIBSECTION yields a DIB section, so RasterOfBitmap can take its direct path and keep a
// 32-bit file's alpha.
bool Picture::LoadBitmapFile(const std::wstring& path, std::string& error) {
    const win::BitmapHandle bmp(static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    if (!bmp) {
        error = "BMP 图片已损坏, 无法读取";
        return false;
    }
    Raster r;
    const bool ok = dib::RasterOfBitmap(bmp.Get(), r);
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
    // The count is read only when the 6-byte header is present.
    const size_t count = bytes.size() >= 6 ? Le16(p + 4) : 0;
    // Requires reserved 0, type 1, at least one entry, and a directory that fits in the file.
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
        // A width or height byte of 0 means 256; the bit count is at entry offset 6.
        entries.push_back({e[0] ? e[0] : 256, e[1] ? e[1] : 256, Le16(e + 6)});
    }
    // Widest first, then most bits per pixel; height is not compared. The stable sort keeps file
    // order among equals.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.width != b.width ? a.width > b.width : a.bits > b.bits;
    });
    // Should the system not read the largest image (a compressed one, say),
    // the next smaller one is shown.
    win::IconHandle icon;
    for (const Entry& e : entries) {
        icon.Reset(static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, e.width, e.height, LR_LOADFROMFILE)));
        if (icon) break;
    }
    if (!icon) {
        error = "ICO 图标文件已损坏, 无法读取";
        return false;
    }
    Raster r;
    const bool ok = dib::RasterOfIcon(icon.Get(), r);
    if (!ok) {
        error = "ICO 图标文件无法读取";
        return false;
    }
    return SetRaster(std::move(r));
}

bool Picture::LoadEmfFile(const std::wstring& path, std::string& error) {
    // Reads the metafile from the path.
    win::MetafileHandle mf(GetEnhMetaFileW(path.c_str()));
    ENHMETAHEADER h{};
    if (!mf || !GetEnhMetaFileHeader(mf.Get(), sizeof h, &h)) {
        error = "EMF 图元文件已损坏, 无法读取";
        return false;
    }
    const int dpi = kMetafileDpi;
    // The frame is in 0.01 mm and includes its right and bottom edges.
    int w = MulDiv(h.rclFrame.right - h.rclFrame.left, dpi, 2540);
    int hgt = MulDiv(h.rclFrame.bottom - h.rclFrame.top, dpi, 2540);
    if (w <= 0 || hgt <= 0) {
        // Fallback to the bounds, in device pixels and inclusive, hence + 1.
        w = h.rclBounds.right - h.rclBounds.left + 1;
        hgt = h.rclBounds.bottom - h.rclBounds.top + 1;
    }
    if (w <= 0 || hgt <= 0) {
        error = "EMF 图元文件没有内容";
        return false;
    }
    // The raster stays empty; Empty() looks only at width_ and height_.
    metafile_ = std::move(mf);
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
        // MM_ANISOTROPIC with extents in 0.01 mm gives SetWinMetaFileBits the picture's size.
        mfp.mm = MM_ANISOTROPIC;
        mfp.xExt = MulDiv(uw, 2540, inch);
        mfp.yExt = MulDiv(uh, 2540, inch);
        pict = &mfp;
        // What follows the 22-byte header is a standard metafile.
        p += 22;
        size -= 22;
    }
    // The metafile header: type 1 or 2, header size 9 words, version 0x100 or 0x300.
    const bool header = size >= 18 && (Le16(p) == 1 || Le16(p) == 2) && Le16(p + 2) == 9 &&
                        (Le16(p + 4) == 0x100 || Le16(p + 4) == 0x300);
    // The header is checked before the bytes go to GDI. Without a placeable header, pict stays
    // null and the size is taken below from the converted metafile's frame.
    win::MetafileHandle mf(header ? SetWinMetaFileBits(static_cast<UINT>(size), p, nullptr, pict) : nullptr);
    if (!mf) {
        error = "WMF 图元文件已损坏, 无法读取";
        return false;
    }
    if (!pict) {
        ENHMETAHEADER eh{};
        // The return value is ignored: `eh` starts zeroed, so a failed read gives a zero size,
        // which is rejected below.
        GetEnhMetaFileHeader(mf.Get(), sizeof eh, &eh);
        w = MulDiv(eh.rclFrame.right - eh.rclFrame.left, dpi, 2540);
        h = MulDiv(eh.rclFrame.bottom - eh.rclFrame.top, dpi, 2540);
    }
    if (w <= 0 || h <= 0) {
        error = "WMF 图元文件没有大小";
        return false;
    }
    metafile_ = std::move(mf);
    width_ = w;
    height_ = h;
    return true;
}

} // namespace bemo
