/*
 * Pixel arithmetic on premultiplied 0xAARRGGBB rasters: building pixels from straight colour,
 * merging a colour picture with a grey alpha picture, cutting a strip into square images, fitting
 * a picture into a box, two-pass resampling, and picking a picture format from a file extension.
 * CutStrip hands each cut square to Resample when its side differs from the wanted size.
 * CombineAlpha, CutStrip and Resample recompute the opaque flag through UpdateOpaque, except when
 * Resample scales an opaque source, which keeps the source's flag.
 */
#include "picture/raster.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bemo {

uint32_t PremultipliedPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Rounds to nearest: for c = 200 and a = 128, (25600 + 127) / 255 = 100, and a colour byte
    // never exceeds its alpha.
    auto mul = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
    return (uint32_t{a} << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

void UpdateOpaque(Raster& raster) {
    // An empty pixel array counts as opaque, since all_of is true on an empty range.
    raster.opaque = std::all_of(raster.pixels.begin(), raster.pixels.end(),
                                [](uint32_t p) { return (p >> 24) == 0xFF; });
}

Raster CombineAlpha(const Raster& colour, const Raster& alpha) {
    Raster out;
    // Mismatched sizes or an empty colour picture give a default Raster with width and height 0.
    if (colour.width != alpha.width || colour.height != alpha.height || colour.Empty()) return out;
    out.width = colour.width;
    out.height = colour.height;
    out.pixels.resize(colour.pixels.size());
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const uint32_t c = colour.pixels[i];
        // Alpha comes from the red byte of the alpha picture; the colour picture's own alpha byte
        // is ignored.
        out.pixels[i] = PremultipliedPixel(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                           static_cast<uint8_t>(c), static_cast<uint8_t>(alpha.pixels[i] >> 16));
    }
    UpdateOpaque(out);
    return out;
}

std::vector<Raster> CutStrip(const Raster& strip, int size) {
    std::vector<Raster> out;
    const int side = strip.height;
    if (side <= 0 || size <= 0) return out;
    // Only whole squares are cut: a strip 50 wide and 16 high yields images at x0 = 0, 16 and 32,
    // and its last 2 columns are dropped.
    for (int x0 = 0; x0 + side <= strip.width; x0 += side) {
        Raster image;
        image.width = image.height = side;
        image.pixels.resize(static_cast<size_t>(side) * side);
        for (int y = 0; y < side; ++y)
            std::copy_n(strip.pixels.begin() + static_cast<std::ptrdiff_t>(y) * strip.width + x0, side,
                        image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * side);
        UpdateOpaque(image);
        // A square already at the wanted side is moved out unchanged; any other is scaled by
        // Resample.
        out.push_back(side == size ? std::move(image) : Resample(image, size, size));
    }
    return out;
}

PlaceRect FitCentered(int picWidth, int picHeight, int boxWidth, int boxHeight) {
    if (picWidth <= 0 || picHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
    const int64_t pw = picWidth, ph = picHeight, bw = boxWidth, bh = boxHeight;
    int64_t w, h;
    // Compares aspect ratios by cross-multiplying in 64 bits: a 400x100 picture in a 200x200 box
    // takes the width branch, w = 200 and h = (40000 + 400) / 800 = 50.
    if (pw * bh >= ph * bw) { // width limits
        w = bw;
        h = (ph * bw * 2 + pw) / (pw * 2); // rounded ph * bw / pw
    } else {
        h = bh;
        w = (pw * bh * 2 + ph) / (ph * 2);
    }
    // Keeps at least one pixel per axis: a 1000x1 picture in a 10x10 box rounds h to 1020 / 2000 =
    // 0, raised here to 1.
    w = std::clamp<int64_t>(w, 1, bw);
    h = std::clamp<int64_t>(h, 1, bh);
    // Leftover space is split with the odd pixel on the right or bottom: the 200x50 fit above
    // lands at x = 0, y = 75.
    return {static_cast<int>((bw - w) / 2), static_cast<int>((bh - h) / 2), static_cast<int>(w),
            static_cast<int>(h)};
}

namespace {

// The source pixels that make one destination pixel along one axis.
struct Taps {
    std::vector<int> first;   // per destination index: first source index
    std::vector<int> count;   // per destination index: number of taps
    std::vector<float> weight; // count[i] weights per destination index, in order
    // Where destination i's weights start in `weight`; a pass reads count[i] weights from
    // weight[offset[i]].
    std::vector<size_t> offset;
};

Taps MakeTaps(int srcLen, int dstLen) {
    Taps t;
    t.first.resize(dstLen);
    t.count.resize(dstLen);
    t.offset.resize(dstLen);
    if (dstLen < srcLen) {
        // Area average: each destination pixel covers `scale` source pixels.
        const double scale = static_cast<double>(srcLen) / dstLen;
        for (int i = 0; i < dstLen; ++i) {
            const double a = i * scale, b = (i + 1) * scale;
            const int j0 = static_cast<int>(std::floor(a));
            // The cap keeps the last span inside the source if floating-point rounding makes b
            // come out slightly above srcLen.
            const int j1 = std::min(srcLen, static_cast<int>(std::ceil(b)));
            t.first[i] = j0;
            t.count[i] = j1 - j0;
            t.offset[i] = t.weight.size();
            for (int j = j0; j < j1; ++j) {
                // Each source pixel's weight is its overlap with [a, b) divided by scale, so one
                // destination pixel's weights sum to 1: shrinking 5 to 2 gives scale 2.5 and pixel
                // 0 the weights 0.4, 0.4, 0.2.
                const double cover = std::min<double>(b, j + 1) - std::max<double>(a, j);
                t.weight.push_back(static_cast<float>(cover / scale));
            }
        }
    } else {
        // Linear interpolation between the two nearest source centres.
        const double scale = static_cast<double>(srcLen) / dstLen;
        for (int i = 0; i < dstLen; ++i) {
            // Maps a destination centre back onto the source: growing 2 to 4 gives scale 0.5, so i
            // = 0 lands at -0.25 and is clamped to source 0 alone, while i = 1 lands at 0.25 and
            // blends 0.75 of source 0 with 0.25 of source 1.
            const double centre = (i + 0.5) * scale - 0.5;
            int j0 = static_cast<int>(std::floor(centre));
            double f = centre - j0;
            if (j0 < 0) {
                j0 = 0;
                f = 0;
            }
            // At or past the last source pixel only that pixel is used, so j0 + 1 is never read
            // past the row.
            if (j0 >= srcLen - 1) {
                j0 = srcLen - 1;
                f = 0;
            }
            t.first[i] = j0;
            t.offset[i] = t.weight.size();
            if (f > 0) {
                t.count[i] = 2;
                t.weight.push_back(static_cast<float>(1 - f));
                t.weight.push_back(static_cast<float>(f));
            } else {
                t.count[i] = 1;
                t.weight.push_back(1.0f);
            }
        }
    }
    return t;
}

// Channels arrive as B, G, R, A floats; each is rounded and clamped to 0..255, and colours are
// capped at alpha so rounding cannot produce an invalid premultiplied pixel.
uint32_t PackPremultiplied(const float* c) {
    auto clampByte = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    const uint32_t a = clampByte(c[3]);
    const uint32_t r = std::min(a, clampByte(c[2]));
    const uint32_t g = std::min(a, clampByte(c[1]));
    const uint32_t b = std::min(a, clampByte(c[0]));
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace

Raster Resample(const Raster& source, int width, int height) {
    Raster out;
    if (source.Empty() || width <= 0 || height <= 0) return out;
    // An unchanged size returns a copy of the source, opaque flag included.
    if (width == source.width && height == source.height) return source;
    out.width = width;
    out.height = height;
    out.opaque = source.opaque;
    out.pixels.resize(static_cast<size_t>(width) * height);

    const Taps hx = MakeTaps(source.width, width);
    const Taps vy = MakeTaps(source.height, height);

    // Horizontal pass into floats (B, G, R, A per pixel), rows of the source.
    std::vector<float> mid(static_cast<size_t>(width) * source.height * 4);
    // The horizontal pass covers every source row into floats, so the vertical pass blends
    // unrounded values and rounding happens once, in PackPremultiplied.
    for (int y = 0; y < source.height; ++y) {
        const uint32_t* row = &source.pixels[static_cast<size_t>(y) * source.width];
        float* dst = &mid[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const float* w = &hx.weight[hx.offset[x]];
            for (int k = 0; k < hx.count[x]; ++k) {
                const uint32_t p = row[hx.first[x] + k];
                acc[0] += w[k] * (p & 0xFF);
                acc[1] += w[k] * ((p >> 8) & 0xFF);
                acc[2] += w[k] * ((p >> 16) & 0xFF);
                acc[3] += w[k] * (p >> 24);
            }
            std::copy(acc, acc + 4, dst + x * 4);
        }
    }
    // Vertical pass.
    for (int y = 0; y < height; ++y) {
        uint32_t* dst = &out.pixels[static_cast<size_t>(y) * width];
        const float* w = &vy.weight[vy.offset[y]];
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < vy.count[y]; ++k) {
                // Reads column x from rows first[y] to first[y] + count[y] - 1 of the horizontal
                // result.
                const float* p = &mid[(static_cast<size_t>(vy.first[y] + k) * width + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += w[k] * p[c];
            }
            dst[x] = PackPremultiplied(acc);
        }
    }
    if (!source.opaque) UpdateOpaque(out);
    return out;
}

PictureFormat FormatFromPath(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash or backslash belongs to a folder name, so dir.v2/readme has no
    // extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return PictureFormat::Unknown;
    std::string ext(path.substr(dot + 1));
    // Lowercases ASCII letters only, so JPG and Jpeg match while other characters are compared as
    // they are.
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == "jpg" || ext == "jpeg") return PictureFormat::Jpeg;
    if (ext == "gif") return PictureFormat::Gif;
    if (ext == "bmp") return PictureFormat::Bmp;
    if (ext == "ico") return PictureFormat::Ico;
    if (ext == "emf") return PictureFormat::Emf;
    if (ext == "wmf") return PictureFormat::Wmf;
    // Any other extension, including the empty one after a trailing dot, gives Unknown.
    return PictureFormat::Unknown;
}

} // namespace bemo
