// The arithmetic of laying windows out on displays of any scale: design
// pixels (96 DPI) to device pixels, a window kept inside its work area, a
// dialog fitted to a small screen, the drawing of a built-in picture chosen
// for a scale, and the reading order that Tab follows. No system calls here,
// so the tests drive it directly.
#pragma once

#include <cstddef>
#include <vector>

namespace bemo::ui {

// Designs are in pixels at 96 DPI (100 %).
inline constexpr unsigned kDesignDpi = 96;

// A design length at `dpi`, rounded to the nearest pixel (halves away from
// zero, as MulDiv rounds).
int ScaleToDpi(int designPx, unsigned dpi);

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(const Box& inner) const {
        return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
    }
    bool operator==(const Box&) const = default;
};

struct Extent {
    int width = 0;
    int height = 0;
    bool operator==(const Extent&) const = default;
};

// `window` moved inside `work`: along each axis, a window that overhangs an
// edge is moved in, and one larger than the work area starts at its left
// (or top) edge.
Box PlaceInside(const Box& window, const Box& work);

// How big a window's client area is made, and the DPI its contents are laid
// out for. `design` is the client area in design pixels; `give` is how much
// of its height may give way (a list that shows fewer rows); `frame` is what
// the caption and borders add at the monitor's DPI; `work` the monitor's
// work area. At the monitor's DPI the design is kept when it fits; else the
// height gives way as far as `give` allows; only a window that still does
// not fit is laid out for a lower DPI, the highest at which it fits (96 at
// the least, where it may then overhang and is placed at the work area's
// top-left corner).
struct ClientFit {
    unsigned dpi = kDesignDpi;
    int width = 0;
    int height = 0;
    bool operator==(const ClientFit&) const = default;
};
ClientFit FitClient(Extent design, int give, unsigned monitorDpi, Extent frame, Extent work);

// Display scales, in percent, that the built-in pictures are drawn for.
inline constexpr int kPictureScales[] = {100, 125, 150, 175, 200};
inline constexpr size_t kPictureScaleCount = sizeof kPictureScales / sizeof kPictureScales[0];

// Which of ascending `sizes` to draw a picture of `wanted` pixels from: the
// smallest one at least as large (scaled down, it stays sharp), else the
// largest.
size_t SizeAtLeast(const int* sizes, size_t count, int wanted);
// The same among the picture scales, for a picture of `designPx` at `dpi`.
size_t PictureScaleFor(int designPx, unsigned dpi);

// The order in which a reader meets the boxes: rows from the top, and in a
// row from the left. A box joins the row of the topmost box not yet placed
// when its top lies above that box's middle. Returns indexes into `boxes`.
std::vector<size_t> ReadingOrder(const std::vector<Box>& boxes);

} // namespace bemo::ui
