#include "main/menu_images.h"

#include <cstring>

#include "main/menu_pixels.h"

namespace bemo {

std::vector<HBITMAP> LoadImageStrip(HINSTANCE inst, int resourceId) {
    std::vector<HBITMAP> out;
    HBITMAP strip = static_cast<HBITMAP>(
        LoadImageW(inst, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!strip) return out;
    DIBSECTION ds{};
    const bool usable = GetObjectW(strip, sizeof ds, &ds) == sizeof ds && ds.dsBm.bmBitsPixel == 32 &&
                        ds.dsBm.bmBits && ds.dsBm.bmHeight > 0 && ds.dsBm.bmWidth >= ds.dsBm.bmHeight;
    if (!usable) {
        DeleteObject(strip);
        return out;
    }
    const int side = ds.dsBm.bmHeight;
    const int count = ds.dsBm.bmWidth / side;
    const bool bottomUp = ds.dsBmih.biHeight > 0;
    const auto* src = static_cast<const uint8_t*>(ds.dsBm.bmBits);
    const size_t stride = static_cast<size_t>(ds.dsBm.bmWidthBytes);

    // The whole strip, top-down, prepared as one: whether it carries alpha
    // is a property of the strip, not of one image.
    const int width = ds.dsBm.bmWidth;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * side);
    for (int y = 0; y < side; ++y) {
        const int row = bottomUp ? side - 1 - y : y;
        std::memcpy(&pixels[static_cast<size_t>(y) * width], src + static_cast<size_t>(row) * stride,
                    static_cast<size_t>(width) * 4);
    }
    PrepareForAlphaBlend(pixels.data(), pixels.size());

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = side;
    bi.bmiHeader.biHeight = -side; // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    for (int i = 0; i < count; ++i) {
        void* bits = nullptr;
        HBITMAP image = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!image) break;
        auto* dst = static_cast<uint32_t*>(bits);
        for (int y = 0; y < side; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * side,
                        &pixels[static_cast<size_t>(y) * width + static_cast<size_t>(i) * side],
                        static_cast<size_t>(side) * 4);
        out.push_back(image);
    }
    DeleteObject(strip);
    return out;
}

} // namespace bemo
