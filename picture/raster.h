// Decoded pictures as plain pixel arrays, and the arithmetic of placing and
// scaling them. No system calls here: the decoders fill a Raster, and the
// drawing code asks FitCentered and Resample where and how big to draw.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace bemo {

// Top-down pixels, one 32-bit word per pixel: 0xAARRGGBB (bytes B, G, R, A in
// memory), colour premultiplied by alpha. This is what a 32-bit top-down DIB
// section holds for GdiAlphaBlend.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool opaque = true; // every alpha is 255

    bool Empty() const { return width <= 0 || height <= 0; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Largest picture the decoders accept, in pixels (256 MB of pixel memory).
inline constexpr int64_t kMaxPicturePixels = int64_t{64} * 1024 * 1024;

// Premultiplied pixel from straight colour and alpha.
uint32_t PremultipliedPixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// Recomputes `opaque` from the pixels.
void UpdateOpaque(Raster& raster);

struct PlaceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PlaceRect&) const = default;
};

// Where a picture of picWidth x picHeight lands in a box of boxWidth x
// boxHeight when it is scaled up or down to fit with its proportions kept
// and centred. Coordinates relative to the box; an empty picture or box
// gives an empty rectangle.
PlaceRect FitCentered(int picWidth, int picHeight, int boxWidth, int boxHeight);

// The raster scaled to width x height: area averaging where it shrinks,
// linear interpolation where it grows (each axis on its own), on
// premultiplied pixels so transparent pixels do not darken the edges.
Raster Resample(const Raster& source, int width, int height);

// A picture whose colours come from `colour` and whose alpha comes from the
// grey levels of `alpha` (its red channel), both opaque pictures of the
// same size, as the built-in image strips are stored. Empty when the sizes
// differ.
Raster CombineAlpha(const Raster& colour, const Raster& alpha);

// The square images that lie side by side in `strip` (each as high as the
// strip), as size x size pictures: resampled when the strip holds them at
// another size.
std::vector<Raster> CutStrip(const Raster& strip, int size);

enum class PictureFormat { Unknown, Jpeg, Gif, Bmp, Ico, Emf, Wmf };

// The format a picture file is read as, taken from its extension (any case).
PictureFormat FormatFromPath(std::string_view path);

} // namespace bemo
