#include "windows/builtin_pictures.h"

#include "resources/resource_ids.h"

namespace bemo {

namespace {

Picture LoadBuiltin(int id) {
    Picture p;
    // A missing resource leaves the picture empty; the windows then show
    // nothing in its place.
    (void)p.LoadGifResource(GetModuleHandleW(nullptr), id);
    return p;
}

} // namespace

const Picture& InfoPicture() {
    static const Picture p = LoadBuiltin(IDG_INFO);
    return p;
}

const Picture& RestLogoPicture() {
    static const Picture p = LoadBuiltin(IDG_REST_LOGO);
    return p;
}

HICON DialogIcon() {
    static const HICON icon = [] {
        const Picture p = LoadBuiltin(IDG_DIALOG_ICON);
        return p.CreateIcon(GetSystemMetrics(SM_CXSMICON));
    }();
    return icon;
}

} // namespace bemo
