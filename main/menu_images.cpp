#include "main/menu_images.h"

#include "picture/dib.h"
#include "picture/picture.h"
#include "resources/resource_ids.h"
#include "ui/layout.h"

namespace bemo {

std::vector<HBITMAP> LoadMenuImages(HINSTANCE inst, int designSize, UINT dpi) {
    std::vector<HBITMAP> out;
    // The drawing of the nearest scale at or above the DPI's.
    const int scale = static_cast<int>(ui::PictureScaleFor(designSize, dpi));
    const int size = ui::ScaleToDpi(designSize, dpi);
    // The pictures hold multiplied alpha already.
    for (const Raster& image :
         LoadImageStrip(inst, IDG_MENU_IMAGES + scale, IDG_MENU_IMAGES + IDG_STRIP_ALPHA + scale, size)) {
        HBITMAP bmp = dib::OfRaster(image);
        if (!bmp) break;
        out.push_back(bmp);
    }
    return out;
}

} // namespace bemo
