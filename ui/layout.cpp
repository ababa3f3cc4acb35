/*
 * Integer geometry for dpi scaling, window placement and control order. It scales design pixels to
 * a dpi, keeps a box inside a work area, and picks the highest dpi at which a client area fits. It
 * also chooses a picture scale and orders boxes row by row. Nothing here holds state.
 */
#include "ui/layout.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace bemo::ui {

int ScaleToDpi(int designPx, unsigned dpi) {
    // A 64-bit product keeps large pixel counts times dpi from overflowing.
    const int64_t n = int64_t{designPx} * dpi;
    const int64_t half = kDesignDpi / 2;
    // Rounds to the nearest pixel with halves away from zero, so a negative size scales to exactly
    // the negative of its positive counterpart.
    return static_cast<int>(n >= 0 ? (n + half) / kDesignDpi : -((-n + half) / kDesignDpi));
}

namespace {

// One axis of PlaceInside: the new start of [start, start + length).
int PlaceAxis(int start, int length, int workStart, int workEnd) {
    // A window at least as long as the work area starts at its start and overhangs the far end.
    if (length >= workEnd - workStart) return workStart;
    // Pulls back from the far edge first: start 900 and length 300 in 0..1000 gives 700; the max
    // then stops a start below workStart.
    if (start + length > workEnd) start = workEnd - length;
    return std::max(start, workStart);
}

} // namespace

Box PlaceInside(const Box& window, const Box& work) {
    const int x = PlaceAxis(window.left, window.Width(), work.left, work.right);
    const int y = PlaceAxis(window.top, window.Height(), work.top, work.bottom);
    return Box{x, y, x + window.Width(), y + window.Height()};
}

ClientFit FitClient(Extent design, int give, unsigned monitorDpi, Extent frame, Extent work) {
    // `give` is the height the client may lose to fit, limited to the design height.
    give = std::clamp(give, 0, design.height);
    const int roomW = work.width - frame.width, roomH = work.height - frame.height;
    const unsigned top = std::max(monitorDpi, kDesignDpi);
    // Tries each dpi from the larger of monitor and design dpi down to the design dpi; the first
    // where the width and the shrunk height fit wins.
    for (unsigned dpi = top; dpi >= kDesignDpi; --dpi) {
        const int w = ScaleToDpi(design.width, dpi);
        const int h = ScaleToDpi(design.height, dpi);
        const int least = ScaleToDpi(design.height - give, dpi);
        // The height is the full scaled height when there is room; otherwise the available height,
        // but never below the shrunk height.
        if (w <= roomW && least <= roomH) return ClientFit{dpi, w, std::min(h, std::max(least, roomH))};
    }
    // When even the design dpi does not fit, the design width with the shrunk height is returned.
    return ClientFit{kDesignDpi, design.width, design.height - give};
}

size_t SizeAtLeast(const int* sizes, size_t count, int wanted) {
    for (size_t i = 0; i < count; ++i)
        if (sizes[i] >= wanted) return i;
    // No size reaches `wanted`: the last index; an empty list gives 0.
    return count ? count - 1 : 0;
}

size_t PictureScaleFor(int designPx, unsigned dpi) {
    int sizes[kPictureScaleCount];
    for (size_t i = 0; i < kPictureScaleCount; ++i) sizes[i] = designPx * kPictureScales[i] / 100;
    // Picks the first scale whose truncated pixel size reaches the dpi-scaled design size.
    return SizeAtLeast(sizes, kPictureScaleCount, ScaleToDpi(designPx, dpi));
}

std::vector<size_t> ReadingOrder(const std::vector<Box>& boxes) {
    std::vector<size_t> byTop(boxes.size());
    std::iota(byTop.begin(), byTop.end(), size_t{0});
    std::stable_sort(byTop.begin(), byTop.end(), [&](size_t a, size_t b) {
        return boxes[a].top != boxes[b].top ? boxes[a].top < boxes[b].top : boxes[a].left < boxes[b].left;
    });
    std::vector<size_t> out;
    out.reserve(boxes.size());
    size_t i = 0;
    while (i < byTop.size()) {
        const Box& first = boxes[byTop[i]];
        // A box joins a row when its top is above the first box's vertical middle: first top 10,
        // height 20 gives middle 20, so top 19 joins and top 20 starts a new row.
        const int middle = first.top + first.Height() / 2;
        size_t end = i + 1;
        while (end < byTop.size() && boxes[byTop[end]].top < middle) ++end;
        std::vector<size_t> row(byTop.begin() + static_cast<std::ptrdiff_t>(i),
                                byTop.begin() + static_cast<std::ptrdiff_t>(end));
        // Each row is ordered left to right; the stable sort keeps the top order for boxes with
        // equal left edges.
        std::stable_sort(row.begin(), row.end(), [&](size_t a, size_t b) { return boxes[a].left < boxes[b].left; });
        out.insert(out.end(), row.begin(), row.end());
        i = end;
    }
    return out;
}

} // namespace bemo::ui
