// A picture's lifetime and drawing, its icons, and the built-in image
// strips.
#include "picture/picture.h"

#include <algorithm>
#include <new>
#include <utility>

#include "picture/decode.h"
#include "picture/dib.h"
#include "platform/handles.h"
#include "platform/text.h"

namespace bemo {
namespace {

// Opaque rasters are copied directly. Others are blended with per-pixel source alpha, which
// expects the premultiplied pixels the DIBs hold; constant alpha is 255.
void Blit(HDC dc, HBITMAP bmp, bool opaque, int x, int y, int width, int height) {
    const win::MemoryDc mem(CreateCompatibleDC(dc));
    if (!mem) return;
    const win::Selection selected(mem.Get(), bmp);
    if (opaque) {
        BitBlt(dc, x, y, width, height, mem.Get(), 0, 0, SRCCOPY);
    } else {
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, x, y, width, height, mem.Get(), 0, 0, width, height, blend);
    }
}

} // namespace

Picture::~Picture() { Clear(); }

// Members start default-constructed; the move assignment then takes over the other picture's
// state.
Picture::Picture(Picture&& other) noexcept { *this = std::move(other); }

// Leaves `other` empty: sizes zero, raster empty, handles moved out.
Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        // Releases this picture's own handles before taking the other's.
        Clear();
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        raster_ = std::exchange(other.raster_, Raster{});
        metafile_ = std::move(other.metafile_);
        full_ = std::move(other.full_);
        scaled_ = std::move(other.scaled_);
        scaledWidth_ = std::exchange(other.scaledWidth_, 0);
        scaledHeight_ = std::exchange(other.scaledHeight_, 0);
    }
    return *this;
}

// Const because the caches are mutable; drawing rebuilds them on demand.
void Picture::ReleaseCache() const {
    full_.Reset();
    scaled_.Reset();
    scaledWidth_ = scaledHeight_ = 0;
}

void Picture::Clear() {
    ReleaseCache();
    metafile_.Reset();
    raster_ = Raster{};
    width_ = height_ = 0;
}

// Always returns true, so it can end the && chains in LoadFile. It does not drop the caches; each
// loader calls Clear first.
bool Picture::SetRaster(Raster&& raster) {
    raster_ = std::move(raster);
    width_ = raster_.width;
    height_ = raster_.height;
    return true;
}

void Picture::DrawFit(HDC dc, const RECT& box) const {
    // A fitted width of zero or less leaves nothing to draw.
    const PlaceRect r = FitCentered(width_, height_, box.right - box.left, box.bottom - box.top);
    if (r.width <= 0) return;
    const RECT target{box.left + r.x, box.top + r.y, box.left + r.x + r.width, box.top + r.y + r.height};
    DrawStretched(dc, target);
}

void Picture::Draw(HDC dc, int x, int y) const {
    const RECT target{x, y, x + width_, y + height_};
    DrawStretched(dc, target);
}

// Metafiles are replayed on every draw. Rasters use a cached full-size DIB or a single scaled copy
// keyed by its size, so repeated draws at one size resample only once; alternating between two
// other sizes resamples each time.
void Picture::DrawStretched(HDC dc, const RECT& rect) const {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (Empty() || w <= 0 || h <= 0) return;
    if (metafile_) {
        PlayEnhMetaFile(dc, metafile_.Get(), &rect);
        return;
    }
    HBITMAP bmp = nullptr;
    if (w == width_ && h == height_) {
        if (!full_) full_.Reset(dib::OfRaster(raster_));
        bmp = full_.Get();
    } else {
        if (!scaled_ || scaledWidth_ != w || scaledHeight_ != h) {
            scaled_.Reset();
            try {
                // If resampling or the DIB fails, including out of memory, `scaled_` stays empty
                // and nothing is drawn.
                scaled_.Reset(dib::OfRaster(Resample(raster_, w, h)));
            } catch (const std::bad_alloc&) {
                scaled_.Reset();
            }
            // A zero size marks the cache invalid, so the next draw tries again.
            scaledWidth_ = scaled_ ? w : 0;
            scaledHeight_ = scaled_ ? h : 0;
        }
        bmp = scaled_.Get();
    }
    if (bmp) Blit(dc, bmp, raster_.opaque, rect.left, rect.top, w, h);
}

HICON Picture::CreateIcon(int size) const {
    if (Empty() || size <= 0) return nullptr;
    const PlaceRect r = FitCentered(width_, height_, size, size);
    // A metafile is rendered directly at the fitted size; a raster is resampled.
    const Raster fitted = metafile_ ? dib::RasterOfMetafile(metafile_.Get(), r.width, r.height) : Resample(raster_, r.width, r.height);
    if (fitted.Empty()) return nullptr;

    void* bits = nullptr;
    const win::BitmapHandle color(dib::Create(size, size, &bits));
    // Monochrome bitmap rows are padded to 16 bits. Example: 20 pixels need ceil(20/16) * 2 = 4
    // bytes per row.
    const int maskStride = ((size + 15) / 16) * 2;
    // All bits set means transparent in the AND mask; a bit is cleared for each pixel that shows.
    std::vector<uint8_t> maskBits(static_cast<size_t>(maskStride) * size, 0xFF);
    if (!color) return nullptr;
    auto* px = static_cast<uint32_t*>(bits);
    // Pixels outside the fitted area stay fully transparent.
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
            // Bits run most significant first, so column dx is bit 7 - dx % 8 of byte dx / 8.
            maskBits[static_cast<size_t>(dy) * maskStride + dx / 8] &= static_cast<uint8_t>(~(0x80 >> (dx % 8)));
        }
    }
    const win::BitmapHandle mask(CreateBitmap(size, size, 1, 1, maskBits.data()));
    // TRUE marks an icon rather than a cursor; the hotspot is unused.
    ICONINFO ii{TRUE, 0, 0, mask.Get(), color.Get()};
    return mask ? CreateIconIndirect(&ii) : nullptr; // the icon holds copies of the bitmaps
}

namespace {

using win::ErrorText;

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
    // The alpha resource is read only if the colour one succeeded, so `err` holds the first
    // failure.
    if (GifResource(module, colourId, colour, err) && GifResource(module, alphaId, alpha, err)) {
        images = CutStrip(CombineAlpha(colour, alpha), size);
        if (images.empty()) err = "程序中的图片资源 " + std::to_string(colourId) + " 无效";
    }
    // `*error` is left untouched on success.
    if (images.empty() && error) *error = err;
    return images;
}

HIMAGELIST ImageListOf(const std::vector<Raster>& images) {
    if (images.empty()) return nullptr;
    // The first image sets the size; images of any other size are skipped.
    const int size = images.front().width;
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32, static_cast<int>(images.size()), 0);
    if (!list) return nullptr;
    for (const Raster& image : images) {
        if (image.width != size || image.height != size) continue;
        // Image lists take straight alpha, as icons do.
        void* bits = nullptr;
        const win::BitmapHandle bmp(dib::Create(size, size, &bits));
        if (!bmp) continue;
        auto* px = static_cast<uint32_t*>(bits);
        for (size_t i = 0; i < image.pixels.size(); ++i) {
            const uint32_t p = image.pixels[i];
            const uint32_t a = p >> 24;
            // A pixel with zero alpha becomes all zero.
            auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
            px[i] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
        // The image list copies the bitmap, so `bmp` can be freed at the end of the iteration. No
        // mask is given, since the alpha is in the colour bitmap.
        ImageList_Add(list, bmp.Get(), nullptr);
    }
    return list;
}

} // namespace bemo
