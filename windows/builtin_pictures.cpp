#include "windows/builtin_pictures.h"

#include <map>

#include "resources/resource_ids.h"
#include "ui/layout.h"

namespace bemo {

namespace {

// A drawing of a picture family, read on first use and kept. A missing
// resource leaves the picture empty; the windows then show nothing in its
// place.
const Picture& Builtin(int id) {
    static std::map<int, Picture> loaded;
    auto it = loaded.find(id);
    if (it == loaded.end()) {
        Picture p;
        (void)p.LoadGifResource(GetModuleHandleW(nullptr), id);
        it = loaded.emplace(id, std::move(p)).first;
    }
    return it->second;
}

} // namespace

const Picture& InfoPicture(UINT dpi) {
    return Builtin(IDG_INFO + static_cast<int>(ui::PictureScaleFor(kInfoPictureSize, dpi)));
}

const Picture& RestLogoPicture(UINT dpi) {
    return Builtin(IDG_REST_LOGO + static_cast<int>(ui::PictureScaleFor(kRestLogoWidth, dpi)));
}

HICON DialogIcon(int size) {
    static std::map<int, HICON> icons;
    auto it = icons.find(size);
    if (it != icons.end()) return it->second;
    static constexpr int kSizes[IDG_DIALOG_ICON_COUNT] = {16, 20, 24, 28, 32, 40, 48, 56, 64};
    const size_t index = ui::SizeAtLeast(kSizes, IDG_DIALOG_ICON_COUNT, size);
    const HICON icon = Builtin(IDG_DIALOG_ICON + static_cast<int>(index)).CreateIcon(size);
    icons.emplace(size, icon);
    return icon;
}

} // namespace bemo
