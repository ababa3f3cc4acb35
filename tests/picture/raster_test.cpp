// The platform-free side of pictures: where a fitted picture lands, the
// scaler, and the format chosen by a file's extension.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "picture/raster.h"

namespace bemo {

void PrintTo(const PlaceRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}";
}

namespace {

int Alpha(uint32_t p) { return static_cast<int>(p >> 24); }
int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }

TEST(FitCentered, KeepsProportionsAndCentres) {
    struct Case {
        int pw, ph, bw, bh;
        PlaceRect want;
    };
    const Case cases[] = {
        {100, 50, 200, 200, {0, 50, 200, 100}},   // grows, width limits
        {50, 100, 200, 200, {50, 0, 100, 200}},   // grows, height limits
        {64, 64, 128, 217, {0, 44, 128, 128}},    // the reminder's picture area
        {4000, 3000, 169, 93, {22, 0, 124, 93}},  // shrinks into the settings preview
        {1000, 10, 128, 217, {0, 108, 128, 1}},   // a sliver keeps one pixel
        {10, 1, 1, 100, {0, 49, 1, 1}},
        {148, 160, 148, 160, {0, 0, 148, 160}},   // its own size
        {3, 2, 100, 67, {0, 0, 100, 67}},         // 66.67 rounds up
        {0, 5, 10, 10, {}},
        {5, 5, 0, 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitCentered(c.pw, c.ph, c.bw, c.bh), c.want) << c.pw << "x" << c.ph << " in " << c.bw << "x" << c.bh;
}

TEST(Resample, AveragesPremultipliedAndInterpolates) {
    Raster src;
    src.width = 2;
    src.height = 2;
    src.opaque = false;
    // Opaque white beside clear pixels: the average is half-covered white,
    // not grey (the clear pixels' colour must not leak in).
    src.pixels = {PremultipliedPixel(255, 255, 255, 255), 0, PremultipliedPixel(255, 255, 255, 255), 0};
    const Raster one = Resample(src, 1, 1);
    ASSERT_EQ(one.width, 1);
    const uint32_t p = one.At(0, 0);
    EXPECT_NEAR(Alpha(p), 128, 1);
    EXPECT_EQ(Red(p), Alpha(p)); // premultiplied white
    EXPECT_FALSE(one.opaque);

    // 4 x 1 ramp halved: pairs averaged.
    Raster ramp;
    ramp.width = 4;
    ramp.height = 1;
    for (int v : {0, 100, 200, 250}) ramp.pixels.push_back(PremultipliedPixel(v, v, v, 255));
    const Raster half = Resample(ramp, 2, 1);
    EXPECT_NEAR(Red(half.At(0, 0)), 50, 1);
    EXPECT_NEAR(Red(half.At(1, 0)), 225, 1);

    // 2 x 1 doubled: the ends keep their values, the middle interpolates.
    Raster two;
    two.width = 2;
    two.height = 1;
    two.pixels = {PremultipliedPixel(0, 0, 0, 255), PremultipliedPixel(200, 200, 200, 255)};
    const Raster grown = Resample(two, 4, 1);
    EXPECT_EQ(Red(grown.At(0, 0)), 0);
    EXPECT_NEAR(Red(grown.At(1, 0)), 50, 1);
    EXPECT_NEAR(Red(grown.At(2, 0)), 150, 1);
    EXPECT_EQ(Red(grown.At(3, 0)), 200);
    EXPECT_TRUE(grown.opaque);
}

TEST(Resample, UniformColourStaysUniformAtAnySize) {
    // Weights that do not sum to one, or taps past the edge, show up here.
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 5}, {3, 2}, {5, 1}, {1, 3}, {16, 16}, {13, 29}, {64, 3}};
    for (const auto& [sw, sh] : sizes) {
        Raster src;
        src.width = sw;
        src.height = sh;
        src.pixels.assign(static_cast<size_t>(sw) * sh, PremultipliedPixel(200, 100, 50, 255));
        for (const auto& [dw, dh] : sizes) {
            const Raster out = Resample(src, dw, dh);
            ASSERT_EQ(out.width, dw);
            ASSERT_EQ(out.height, dh);
            ASSERT_EQ(out.pixels.size(), static_cast<size_t>(dw) * dh);
            for (uint32_t p : out.pixels)
                ASSERT_EQ(p, PremultipliedPixel(200, 100, 50, 255)) << sw << "x" << sh << " -> " << dw << "x" << dh;
        }
    }
    EXPECT_TRUE(Resample(Raster{}, 4, 4).Empty());
}

// The built-in image strips: colours and alpha stored apart, joined into
// premultiplied pixels, then cut into images of the size a scale needs.
TEST(ImageStrip, AlphaFromGreyLevelsAndImagesCutAtAnySize) {
    // Two 4 x 4 images side by side: pure red, and blue; alpha 255 in the
    // left half of each image and 51 in the right half.
    Raster colour, alpha;
    colour.width = alpha.width = 8;
    colour.height = alpha.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            colour.pixels.push_back(x < 4 ? 0xFFFF0000u : 0xFF0000FFu);
            const uint32_t a = x % 4 < 2 ? 255 : 51;
            alpha.pixels.push_back(0xFF000000u | a << 16 | a << 8 | a);
        }
    const Raster strip = CombineAlpha(colour, alpha);
    ASSERT_EQ(strip.width, 8);
    EXPECT_FALSE(strip.opaque);
    EXPECT_EQ(strip.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(strip.At(3, 0), 0x33330000u) << "premultiplied: 255 * 51 / 255";
    EXPECT_EQ(strip.At(7, 3), 0x33000033u);

    const std::vector<Raster> same = CutStrip(strip, 4);
    ASSERT_EQ(same.size(), 2u);
    EXPECT_EQ(same[1].At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(same[1].At(3, 3), 0x33000033u);

    // At half the size each pixel averages a 2 x 2 block of one half.
    const std::vector<Raster> half = CutStrip(strip, 2);
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half[0].width, 2);
    EXPECT_EQ(Alpha(half[0].At(0, 1)), 255);
    EXPECT_EQ(Alpha(half[0].At(1, 1)), 51);
    EXPECT_EQ(Red(half[0].At(1, 0)), 51);
    EXPECT_EQ(Red(half[1].At(0, 0)), 0) << "the blue image keeps to itself";

    // Larger: interpolated, four images' worth of pixels each.
    const std::vector<Raster> big = CutStrip(strip, 6);
    ASSERT_EQ(big.size(), 2u);
    EXPECT_EQ(big[0].pixels.size(), 36u);

    Raster smaller = alpha;
    smaller.width = 4;
    smaller.pixels.resize(16);
    EXPECT_TRUE(CombineAlpha(colour, smaller).Empty()) << "the two parts must match";
    EXPECT_TRUE(CutStrip(Raster{}, 16).empty());
}

TEST(FormatFromPath, ByExtensionInAnyCase) {
    const std::pair<const char*, PictureFormat> cases[] = {
        {"a.jpg", PictureFormat::Jpeg},        {"C:\\P\\b.JPEG", PictureFormat::Jpeg},
        {"x.Gif", PictureFormat::Gif},         {"x.bmp", PictureFormat::Bmp},
        {"x.ICO", PictureFormat::Ico},         {"x.emf", PictureFormat::Emf},
        {"x.wmf", PictureFormat::Wmf},         {"x.png", PictureFormat::Unknown},
        {"x.jp", PictureFormat::Unknown},      {"C:\\a.jpg\\file", PictureFormat::Unknown},
        {"noext", PictureFormat::Unknown},     {"", PictureFormat::Unknown},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(FormatFromPath(path), want) << path;
}

} // namespace
} // namespace bemo
