// GIF through giflib: only the records up to the first image are read, so an
// animation costs no more than its first frame.
#include <algorithm>
#include <cstring>
#include <new>

#include <gif_lib.h>

#include "picture/decode.h"

namespace bemo {
namespace {

// Read cursor over the caller's buffer; `ReadMemory` advances `pos` and clamps every copy, so
// `pos` stays within `size`.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// giflib's input callback. It copies at most what remains, so a request past the end returns a
// short count (10 bytes left, 64 wanted gives 10), and giflib then reports its own read error. A
// negative request is treated as zero.
int ReadMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(wanted < 0 ? 0 : wanted), r->size - r->pos);
    std::memcpy(buffer, r->data + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

// Closes the giflib handle on every return from DecodeGif, failures inside ReadFirstFrame
// included; the close status is discarded.
struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        int ignored = 0;
        if (gif) DGifCloseFile(gif, &ignored);
    }
};

// The fixed user text, with giflib's own description in parentheses when it has one for the code.
std::string GifError(int code) {
    const char* text = GifErrorString(code);
    std::string e = "GIF 图片已损坏, 无法读取";
    if (text) e += std::string(" (") + text + ")";
    return e;
}

// Walks the records in file order until the first image descriptor. A graphics control extension
// sets the transparent index only if it comes before that image, and a later one overwrites an
// earlier one.
bool ReadFirstFrame(GifFileType* gif, Raster& out, std::string& error) {
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            error = GifError(gif->Error);
            return false;
        }
        if (type == TERMINATE_RECORD_TYPE) {
            error = "GIF 图片中没有图像";
            return false;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) {
                error = GifError(gif->Error);
                return false;
            }
            // ext[0] is the sub-block length; a graphics control block needs at least 4 bytes.
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
                GraphicsControlBlock gcb{};
                if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
            }
            // Every extension's remaining sub-blocks must be consumed, so that the next
            // DGifGetRecordType starts on a record boundary; ext becomes null after the last one.
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) {
                    error = GifError(gif->Error);
                    return false;
                }
            }
            continue;
        }
        // Any other record type is skipped and the loop reads the next.
        if (type != IMAGE_DESC_RECORD_TYPE) continue;

        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            error = GifError(gif->Error);
            return false;
        }
        const GifImageDesc& d = gif->Image;
        // A local colour table takes precedence over the global one.
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        // A missing map gets giflib's no-colour-map text; with a map present, the rejection must
        // come from the frame's size or offset.
        if (!map || d.Width <= 0 || d.Height <= 0 || d.Left < 0 || d.Top < 0) {
            error = GifError(D_GIF_ERR_NO_COLOR_MAP);
            if (map) error = "GIF 图片已损坏, 无法读取 (图像大小无效)";
            return false;
        }
        // The logical screen, grown to hold the frame if the file understates it.
        const int width = std::max<int>(gif->SWidth, d.Left + d.Width);
        // Example: a 100 x 80 screen with a frame at Left 90 and Width 20 gives width 110.
        const int height = std::max<int>(gif->SHeight, d.Top + d.Height);
        // The product is taken in 64 bits, so large dimensions cannot overflow int before the
        // comparison.
        if (int64_t{width} * height > kMaxPicturePixels) {
            error = "GIF 图片太大, 无法显示";
            return false;
        }
        std::vector<GifPixelType> line;
        try {
            // Zero is a fully transparent premultiplied pixel, so the screen outside the frame
            // stays transparent.
            out.pixels.assign(static_cast<size_t>(width) * height, 0);
            line.resize(static_cast<size_t>(d.Width));
        } catch (const std::bad_alloc&) {
            error = "内存不足, 无法显示 GIF 图片";
            return false;
        }
        out.width = width;
        out.height = height;

        // All 256 byte values get an entry, so palette[line[x]] never reads out of range, whatever
        // the map's size. Colours are opaque, so their premultiplied and straight forms match; the
        // transparent index becomes 0.
        uint32_t palette[256];
        for (int i = 0; i < 256; ++i) {
            if (i == transparent) palette[i] = 0;
            else if (i < map->ColorCount) {
                const GifColorType& c = map->Colors[i];
                palette[i] = 0xFF000000u | (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
            } else palette[i] = 0xFF000000u; // index past the colour table: black
        }

        auto storeRow = [&](int row) -> bool {
            if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) {
                error = GifError(gif->Error);
                return false;
            }
            // The frame row lands at screen row Top + row, column Left; the grown width and height
            // guarantee it fits.
            uint32_t* dst = &out.pixels[static_cast<size_t>(d.Top + row) * width + d.Left];
            for (int x = 0; x < d.Width; ++x) dst[x] = palette[line[x]];
            return true;
        };
        // Interlaced rows arrive in four passes. For height 10 the order is 0, 8, then 4, then 2,
        // 6, then 1, 3, 5, 7, 9.
        if (d.Interlace) {
            static constexpr int start[] = {0, 4, 2, 1};
            static constexpr int step[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = start[pass]; row < d.Height; row += step[pass])
                    if (!storeRow(row)) return false;
        } else {
            for (int row = 0; row < d.Height; ++row)
                if (!storeRow(row)) return false;
        }
        UpdateOpaque(out);
        return true;
    }
}

} // namespace

// `out` is reset first, so a caller sees an empty raster on any failure. `closer` is declared
// after `reader`, so the handle is closed before the reader it reads through goes away.
bool DecodeGif(const uint8_t* data, size_t size, Raster& out, std::string& error) {
    out = Raster{};
    MemoryReader reader{data, size, 0};
    int code = 0;
    GifCloser closer{DGifOpen(&reader, ReadMemory, &code)};
    if (!closer.gif) {
        error = GifError(code);
        return false;
    }
    if (!ReadFirstFrame(closer.gif, out, error)) {
        // Drops a partly filled raster.
        out = Raster{};
        return false;
    }
    return true;
}

} // namespace bemo
