#include "main/menu_images.h"

#include <cstring>

#include "picture/picture.h"
#include "resources/resource_ids.h"

namespace bemo {

std::vector<HBITMAP> LoadMenuImages(HINSTANCE inst, int designSize, UINT dpi) {
    std::vector<HBITMAP> out;
    for (const Raster& image : LoadImageStrip(inst, IDG_MENU_IMAGES, IDG_STRIP_ALPHA, designSize, dpi)) {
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
