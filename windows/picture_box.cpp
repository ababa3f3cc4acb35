/*
 * Registers a container class whose one pointer of window extra bytes holds the Picture shown.
 * SetPicture stores that pointer and forces a repaint, and the paint callback reads it back to
 * draw the picture, fitted to the client rectangle or at the origin.
 */
#include "windows/picture_box.h"

#include "picture/picture.h"
#include "ui/controls.h"

namespace bemo {

namespace {

// Window extra bytes of a picture box: the picture shown (not owned).
constexpr int kPicturePtrOffset = 0;

const Picture* BoxPicture(HWND w) { return reinterpret_cast<const Picture*>(GetWindowLongPtrW(w, kPicturePtrOffset)); }

void PaintPicture(HWND w, HDC dc) {
    const Picture* pic = BoxPicture(w);
    if (!pic || pic->Empty()) return;
    if (GetWindowLongPtrW(w, GWL_STYLE) & kPictureFit) {
        RECT rc;
        GetClientRect(w, &rc);
        pic->DrawFit(dc, rc);
    } else {
        pic->Draw(dc, 0, 0);
    }
}

} // namespace

bool RegisterPictureBox(HINSTANCE inst) {
    static bool done = false;
    // A failed registration leaves done false, so the next call tries again.
    if (!done) done = ui::RegisterContainerClass(inst, kPictureClass, PaintPicture, sizeof(LONG_PTR));
    return done;
}

void SetPicture(HWND box, const Picture* picture) {
    SetWindowLongPtrW(box, kPicturePtrOffset, reinterpret_cast<LONG_PTR>(picture));
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

} // namespace bemo
