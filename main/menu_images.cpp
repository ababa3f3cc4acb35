#include "main/menu_images.h"

#include <cstring>

#include "picture/picture.h"
#include "resources/resource_ids.h"
#include "ui/layout.h"

namespace bemo {

std::vector<HBITMAP> LoadMenuImages(HINSTANCE inst, int designSize, UINT dpi) {
    std::vector<HBITMAP> out;
    // The drawing of the nearest scale at or above the DPI's.
    const int scale = static_cast<int>(ui::PictureScaleFor(designSize, dpi));
    const int size = ui::ScaleToDpi(designSize, dpi);
    for (const Raster& image :
         LoadImageStrip(inst, IDG_MENU_IMAGES + scale, IDG_MENU_IMAGES + IDG_STRIP_ALPHA + scale, size)) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = image.width;
        bi.bmiHeader.biHeight = -image.height; // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bmp) break;
        // The pictures hold multiplied alpha already.
        std::memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(uint32_t));
        out.push_back(bmp);
    }
    return out;
}

} // namespace bemo
