/*
 * Converts between Raster pixel buffers and GDI bitmaps, icons and enhanced metafiles. Every
 * bitmap built or read here uses the top-down 32-bit layout from TopDown32, so one uint32 per
 * pixel in row order matches the raster. Bitmap and icon readers fill a raster with straight or
 * mask-derived pixels, then either premultiply them or force them opaque. The metafile path
 * instead infers alpha by rendering twice. Failures return false or an empty raster.
 */
#include "picture/dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/handles.h"

namespace bemo::dib {

namespace {

// A negative height asks for top-down rows, so memory row 0 is the top row, as in a raster.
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

// Any bitmap as top-down 32-bit pixels (alpha bytes as the bitmap holds them).
bool ReadBitmapPixels(HBITMAP bmp, int width, int height, uint32_t* out) {
    // GetDIBits converts any bitmap format into this layout against the screen DC. It returns the
    // number of lines copied, so success requires all `height` of them.
    BITMAPINFO bi = TopDown32(width, height);
    const win::WindowDc screen(nullptr);
    return GetDIBits(screen.Get(), bmp, 0, static_cast<UINT>(height), out, &bi, DIB_RGB_COLORS) == height;
}

// True when any pixel has a nonzero alpha byte.
bool HasAlpha(const std::vector<uint32_t>& pixels) {
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; });
}

// Straight-alpha pixels (alpha kept only if some pixel has one) made premultiplied.
void FinishStraight(Raster& raster, bool alphaMeaningful) {
    // A bitmap whose alpha bytes are all zero would otherwise be fully transparent, so it is
    // treated as opaque. Bitmaps read through GetDIBits pass false and are always made opaque.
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

} // namespace

// `bits` receives the section's pixel memory, which the returned bitmap owns; the caller owns the
// handle.
HBITMAP Create(int width, int height, void** bits) {
    BITMAPINFO bi = TopDown32(width, height);
    return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Copies width x height pixels straight into the section, already premultiplied; returns nullptr
// if the section cannot be created.
HBITMAP OfRaster(const Raster& raster) {
    void* bits = nullptr;
    HBITMAP bmp = Create(raster.width, raster.height, &bits);
    if (bmp) std::memcpy(bits, raster.pixels.data(), raster.pixels.size() * sizeof(uint32_t));
    return bmp;
}

bool RasterOfBitmap(HBITMAP bmp, Raster& raster) {
    DIBSECTION ds{};
    BITMAP bm{};
    // Only a DIB section fills a whole DIBSECTION. That size therefore tells a section apart from
    // a device-dependent bitmap, for which only BITMAP is read.
    const int got = GetObjectW(bmp, sizeof ds, &ds);
    if (got == sizeof ds) bm = ds.dsBm;
    else if (!GetObjectW(bmp, sizeof bm, &bm)) return false;
    const int width = bm.bmWidth, height = std::abs(bm.bmHeight);
    // Empty, negative or oversized bitmaps are rejected before any allocation; the product is
    // taken in 64 bits.
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPicturePixels) return false;
    raster.width = width;
    raster.height = height;
    raster.pixels.assign(static_cast<size_t>(width) * height, 0);
    // The direct copy needs a known layout: 32 bits per pixel, reachable bits, and BI_RGB or
    // bitfields with the standard red, green and blue masks. Anything else goes through GetDIBits.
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
    // Alpha is trusted only from the direct copy.
    FinishStraight(raster, plain32);
    return true;
}

// Fails on an icon without a mask, or when any bitmap cannot be read.
bool RasterOfIcon(HICON icon, Raster& raster) {
    ICONINFO info{};
    // GetIconInfo creates bitmaps that the caller must delete; the wrappers below do so.
    if (!GetIconInfo(icon, &info)) return false;
    // The icon's bitmaps are copies of ours.
    const win::BitmapHandle colour(info.hbmColor), andXor(info.hbmMask);
    if (!andXor) return false;
    BITMAP mb{};
    if (!GetObjectW(andXor.Get(), sizeof mb, &mb)) return false;
    const int width = mb.bmWidth;
    // A colour icon's mask is as tall as the image. A monochrome icon's mask is twice as tall and
    // holds both halves.
    const int height = colour ? mb.bmHeight : mb.bmHeight / 2;
    if (width <= 0 || height <= 0) return false;
    // The mask is read at its full height, so the XOR half of a monochrome icon is available too.
    std::vector<uint32_t> mask(static_cast<size_t>(width) * mb.bmHeight);
    if (!ReadBitmapPixels(andXor.Get(), width, mb.bmHeight, mask.data())) return false;
    raster.width = width;
    raster.height = height;
    raster.pixels.assign(static_cast<size_t>(width) * height, 0);
    if (colour) {
        if (!ReadBitmapPixels(colour.Get(), width, height, raster.pixels.data())) return false;
        // A colour bitmap with real alpha ignores the mask.
        if (HasAlpha(raster.pixels)) {
            FinishStraight(raster, true);
            return true;
        }
        // Without alpha, a set AND bit (non-black after conversion) makes the pixel transparent;
        // every other pixel keeps its colour, made opaque.
        for (size_t i = 0; i < raster.pixels.size(); ++i)
            raster.pixels[i] = (mask[i] & 0xFFFFFF) ? 0 : (raster.pixels[i] | 0xFF000000u);
    } else {
        // Monochrome icon: AND mask above, XOR image below. Inverting pixels
        // (both set) cannot be shown as a plain picture; they become black.
        for (size_t i = 0; i < raster.pixels.size(); ++i) {
            const bool andBit = mask[i] & 0xFFFFFF;
            const bool xorBit = mask[i + raster.pixels.size()] & 0xFFFFFF;
            // AND 0 XOR 0 gives black, AND 0 XOR 1 white, AND 1 XOR 0 transparent, AND 1 XOR 1
            // (inverting) opaque black.
            raster.pixels[i] = andBit ? (xorBit ? 0xFF000000u : 0) : (xorBit ? 0xFFFFFFFFu : 0xFF000000u);
        }
    }
    UpdateOpaque(raster);
    return true;
}

// Renders a metafile into width x height pixels. It is drawn twice, on black
// and on white, and the difference gives each pixel's coverage.
Raster RasterOfMetafile(HENHMETAFILE metafile, int width, int height) {
    // Stays empty if either section or the memory DC cannot be created.
    Raster raster;
    void* black = nullptr;
    void* white = nullptr;
    const win::BitmapHandle onBlack(Create(width, height, &black));
    const win::BitmapHandle onWhite(Create(width, height, &white));
    const win::MemoryDc dc(CreateCompatibleDC(nullptr));
    if (onBlack && onWhite && dc) {
        const size_t n = static_cast<size_t>(width) * height;
        // The black canvas is all zero bytes; the white one is all 0xFF.
        std::memset(black, 0, n * 4);
        std::memset(white, 0xFF, n * 4);
        const RECT rect{0, 0, width, height};
        // Each canvas is selected in turn and the metafile is played into it. GdiFlush makes the
        // drawing reach the section memory before the bits are read.
        for (HBITMAP bmp : {onBlack.Get(), onWhite.Get()}) {
            const win::Selection selected(dc.Get(), bmp);
            PlayEnhMetaFile(dc.Get(), metafile, &rect);
            GdiFlush();
        }
        raster.width = width;
        raster.height = height;
        raster.pixels.resize(n);
        const auto* b = static_cast<const uint32_t*>(black);
        const auto* w = static_cast<const uint32_t*>(white);
        for (size_t i = 0; i < n; ++i) {
            // On black a pixel shows c*a, on white c*a + 255*(1-a): per channel.
            int alpha = 0;
            // Alpha is 255 minus the white/black difference, taking the largest over the three
            // channels. Example: black shows 0x40 and white 0xC0, so alpha = 255 - 128 = 127.
            // Fully covered pixels give 255; untouched ones give 0.
            for (int shift = 0; shift < 24; shift += 8)
                alpha = std::max(alpha, 255 - (static_cast<int>((w[i] >> shift) & 0xFF) -
                                               static_cast<int>((b[i] >> shift) & 0xFF)));
            // Clamping each channel to alpha keeps the premultiplied rule that no channel exceeds
            // alpha.
            const uint32_t pr = std::min<uint32_t>((b[i] >> 16) & 0xFF, alpha);
            const uint32_t pg = std::min<uint32_t>((b[i] >> 8) & 0xFF, alpha);
            const uint32_t pb = std::min<uint32_t>(b[i] & 0xFF, alpha);
            raster.pixels[i] = (static_cast<uint32_t>(alpha) << 24) | (pr << 16) | (pg << 8) | pb;
        }
        UpdateOpaque(raster);
    }
    return raster;
}

} // namespace bemo::dib
