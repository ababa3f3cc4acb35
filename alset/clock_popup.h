// The time editors' clock pop-up: a small analog clock under a time editor.
// The left mouse button moves the hour hand, the right one the minute hand;
// "上午"/"下午" choose the half of the day and "确认" sets the editor's time
// (its seconds stay). Esc, or a click elsewhere, closes it unchanged.
#pragma once

#include <windows.h>

#include <vector>

#include "alset/clock_logic.h"
#include "ui/window.h"

namespace bemo {

class ClockPopup final : public ui::Window {
public:
    ClockPopup() = default;
    ~ClockPopup() override;

    // Opens the pop-up for `editor` (a time editor), owned by `owner`.
    bool Open(HINSTANCE inst, HWND owner, HWND editor, const ui::FontDesign& font);
    HWND Editor() const { return editor_; }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void LayOut() override;
    void Paint(HDC dc);
    RECT Face() const;
    bool OnFace(LPARAM lp) const;
    void MoveHand(LPARAM lp, bool hour);
    void Confirm();
    void SyncHalf();

    HWND editor_ = nullptr;
    ui::FontDesign font_{L"", 0};
    std::vector<HWND> controls_;
    HWND am_ = nullptr;
    HWND pm_ = nullptr;
    ClockTime time_;
    int seconds_ = 0;
    bool dragHour_ = false;
    bool dragMinute_ = false;
};

// The face of a time editor's clock button (owner-drawn): a push button
// with a small clock, grey while disabled, at `dpi`.
void DrawClockButton(const DRAWITEMSTRUCT& item, UINT dpi);

} // namespace bemo
