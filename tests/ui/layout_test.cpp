// The layout arithmetic of the window layer, without a window.
#include <gtest/gtest.h>

#include <string>

#include "ui/layout.h"

using bemo::ui::Box;
using bemo::ui::ClientFit;
using bemo::ui::Extent;

namespace {

TEST(ScaleToDpi, RoundsToTheNearestPixelAtEveryCommonScale) {
    struct Case {
        int design;
        unsigned dpi;
        int px;
    };
    for (const Case c : {Case{148, 96, 148}, Case{148, 120, 185}, Case{148, 144, 222}, Case{148, 168, 259},
                         Case{148, 192, 296}, Case{15, 120, 19} /* 18.75 */, Case{15, 144, 23} /* 22.5 up */,
                         Case{1, 144, 2} /* 1.5 up */, Case{1, 120, 1} /* 1.25 */, Case{-15, 144, -23},
                         Case{0, 192, 0}, Case{685, 110, 785} /* 784.9 */})
        EXPECT_EQ(bemo::ui::ScaleToDpi(c.design, c.dpi), c.px) << c.design << " at " << c.dpi;
}

TEST(PlaceInside, MovesInWhatOverhangsAndStartsWhatIsTooLargeAtTheCorner) {
    const Box work{0, 0, 1280, 770};
    struct Case {
        const char* name;
        Box window;
        Box placed;
    };
    const Case cases[] = {
        {"inside stays", {228, 183, 728, 483}, {228, 183, 728, 483}},
        {"over the bottom edge", {228, 183, 728, 883}, {228, 70, 728, 770}},
        {"over the right edge", {1000, 10, 1400, 110}, {880, 10, 1280, 110}},
        {"left of the work area", {-50, 10, 150, 110}, {0, 10, 200, 110}},
        {"above it", {10, -30, 110, 70}, {10, 0, 110, 100}},
        {"taller than the work area", {228, 183, 728, 1083}, {228, 0, 728, 900}},
        {"wider and taller", {300, 300, 1600, 1300}, {0, 0, 1300, 1000}},
        {"exactly the work area", {5, 5, 1285, 775}, {0, 0, 1280, 770}},
    };
    for (const Case& c : cases) EXPECT_EQ(bemo::ui::PlaceInside(c.window, work), c.placed) << c.name;
    // A work area that does not start at the origin (a second monitor).
    const Box right{1280, 40, 2560, 1024};
    EXPECT_EQ(bemo::ui::PlaceInside({2400, 900, 2600, 1000}, right), (Box{2360, 900, 2560, 1000}));
    EXPECT_EQ(bemo::ui::PlaceInside({100, 0, 300, 100}, right), (Box{1280, 40, 1480, 140}));
}

// The settings dialog (client 685 x 494, of which its list may give 156)
// and the reminder (521 x 307, nothing gives way), with frames as the
// system draws them at each DPI.
TEST(FitClient, KeepsTheDesignShrinksTheListThenLowersTheScale) {
    struct Case {
        const char* name;
        Extent design;
        int give;
        unsigned dpi;
        Extent frame;
        Extent work;
        ClientFit fit;
    };
    const Case cases[] = {
        {"fits at 100 %", {685, 494}, 156, 96, {6, 29}, {1280, 770}, {96, 685, 494}},
        {"fits at 150 % on 1920 x 1080", {685, 494}, 156, 144, {8, 40}, {1920, 1040}, {144, 1028, 741}},
        // 741 + 40 > 770: the list gives 11 pixels.
        {"1280 x 800 at 150 %: the list gives way", {685, 494}, 156, 144, {8, 40}, {1280, 770}, {144, 1028, 730}},
        {"1366 x 768 at 150 %", {685, 494}, 156, 144, {8, 40}, {1366, 738}, {144, 1028, 698}},
        // 1370 wide cannot fit 1366: the highest DPI at which 685 + frame fits.
        {"1366 x 768 at 200 %: a lower scale", {685, 494}, 156, 192, {10, 52}, {1366, 738}, {190, 1356, 686}},
        {"a tiny screen at 96: the least height, overhanging", {685, 494}, 156, 96, {6, 29}, {640, 300},
         {96, 685, 338}},
        {"nothing gives way: the scale is lowered at once", {521, 307}, 0, 192, {10, 52}, {1024, 600},
         {171, 928, 547}},
        {"a DPI below 96 counts as 96", {521, 307}, 0, 72, {6, 29}, {1280, 770}, {96, 521, 307}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bemo::ui::FitClient(c.design, c.give, c.dpi, c.frame, c.work), c.fit)
            << c.name << " -> " << bemo::ui::FitClient(c.design, c.give, c.dpi, c.frame, c.work).dpi;
}

TEST(PictureScale, TheSmallestDrawingAtLeastAsLargeElseTheLargest) {
    struct Case {
        int design;
        unsigned dpi;
        size_t index;
    };
    for (const Case c : {Case{16, 96, 0}, Case{16, 120, 1}, Case{16, 144, 2}, Case{16, 168, 3}, Case{16, 192, 4},
                         Case{148, 110, 1} /* 170 px from the 185 drawing */, Case{64, 97, 1},
                         Case{64, 240, 4} /* beyond 200 %: the largest */, Case{64, 72, 0}})
        EXPECT_EQ(bemo::ui::PictureScaleFor(c.design, c.dpi), c.index) << c.design << " at " << c.dpi;
    const int icons[] = {16, 20, 24, 28, 32, 40, 48, 56, 64};
    EXPECT_EQ(bemo::ui::SizeAtLeast(icons, 9, 36), 5u);
    EXPECT_EQ(bemo::ui::SizeAtLeast(icons, 9, 32), 4u);
    EXPECT_EQ(bemo::ui::SizeAtLeast(icons, 9, 96), 8u);
}

// The editors of the settings dialog as the design places them (left, top,
// width, height): Tab is to meet them row by row, left to right, although
// the design lists 休息时间 before 提醒图像.
TEST(ReadingOrder, RowsFromTheTopAndLeftToRightInARow) {
    struct Control {
        std::string name;
        int x, y, w, h;
    };
    const Control design[] = {
        {"mode", 88, 8, 113, 22},     {"bstop", 304, 8, 65, 17},     {"dtm1", 88, 32, 93, 22},
        {"dtm1Clock", 181, 32, 20, 22}, {"dtm2", 376, 32, 93, 22},  {"dtm2Clock", 469, 32, 20, 22},
        {"ibrmts", 112, 54, 89, 22},  {"irmts", 112, 78, 89, 22},    {"iwrmts", 400, 78, 89, 22},
        {"srmpic", 376, 54, 92, 19},  {"srmpicBrowse", 468, 54, 21, 19}, {"srunprg", 88, 102, 92, 19},
        {"srunprgBrowse", 180, 102, 21, 19}, {"sremind", 304, 104, 369, 49}, {"mplay", 88, 125, 85, 26},
    };
    std::vector<Box> boxes;
    for (const Control& c : design) boxes.push_back(Box{c.x, c.y, c.x + c.w, c.y + c.h});
    std::string order;
    for (size_t i : bemo::ui::ReadingOrder(boxes)) order += design[i].name + " ";
    EXPECT_EQ(order,
              "mode bstop dtm1 dtm1Clock dtm2 dtm2Clock ibrmts srmpic srmpicBrowse irmts iwrmts srunprg "
              "srunprgBrowse sremind mplay ");
    EXPECT_TRUE(bemo::ui::ReadingOrder({}).empty());
}

} // namespace
