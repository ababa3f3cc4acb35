// Picture loading and drawing: every file format from small fixtures (tests/picture/fixtures, made by
// make_fixtures.py), damaged files failing with a message, drawing with
// transparency, and the program's own pictures in resources/.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/picture.h"
#include "picture/raster.h"
#include "platform/text.h"
#include "resources/resource_ids.h"
#include "ui/layout.h"

namespace bemo {

namespace {

// Fixture and Resource build paths by plain concatenation under the source folder given at build
// time, so a name passed in is taken as it stands, including names of files that do not exist.
const std::string kSource = BEMO_SOURCE_DIR;
std::string Fixture(const char* name) { return kSource + "/tests/picture/fixtures/" + name; }
std::string Resource(const char* name) { return kSource + "/resources/" + name; }

// The narrow path is widened before it is opened, so folders with non-ASCII names still work. A
// file that cannot be opened gives an empty string, which the callers treat as a failure.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(std::filesystem::path(win::Widen(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pixels of a Raster are read as 0xAARRGGBB, with alpha in the top byte and blue in the lowest.
int Alpha(uint32_t p) { return static_cast<int>(p >> 24); }
int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }

// A 32-bit top-down DIB section selected into a memory DC, for drawing.
class Canvas {
public:
    // The negative height makes the DIB top-down, so row 0 is the top line and At can index bits_
    // as y * width + x. The fill is written straight into the bits, including its top byte; GDI
    // drawing does not keep that byte.
    Canvas(int width, int height, uint32_t fill) : width_(width) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = width;
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bitmap_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, bitmap_);
        std::fill(bits_, bits_ + width * height, fill);
    }
    // The bitmap is selected out again before the DC and the bitmap are deleted, because a bitmap
    // still selected into a DC cannot be deleted.
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    // GdiFlush makes batched GDI drawing reach the bits before they are read. The alpha byte is
    // masked off, so callers compare against 0xRRGGBB only.
    uint32_t At(int x, int y) const {
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFF;
    }

private:
    // The row stride in pixels; rows of 32-bit pixels need no padding.
    int width_;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint32_t* bits_ = nullptr;
};

// Alpha is compared as well. Callers that compare canvas pixels, whose alpha At has cleared, OR
// 0xFF000000 into both sides.
bool Near(uint32_t actual, uint32_t expected, int tolerance) {
    return std::abs(Red(actual) - Red(expected)) <= tolerance &&
           std::abs(Green(actual) - Green(expected)) <= tolerance &&
           std::abs(Blue(actual) - Blue(expected)) <= tolerance &&
           std::abs(Alpha(actual) - Alpha(expected)) <= tolerance;
}

// --- Loading -----------------------------------------------------------------

struct PixelCheck {
    // A sampled pixel, the colour it should have, and how far each channel may stray; the JPEG
    // cases allow about 24 because the format is lossy.
    int x, y;
    uint32_t argb; // straight colour; compared after unpremultiplying
    int tolerance;
};

// Undoes premultiplied alpha with rounding: each channel becomes (c * 255 + a / 2) / a, capped at
// 255. For example a = 128 and c = 128 give 32704 / 128 = 255, so 0x80808080 reads as 0x80FF0000.
// A pixel with alpha 0 becomes 0, which is why every transparent expectation in the table is
// written as 0.
uint32_t Straight(uint32_t p) {
    const uint32_t a = p >> 24;
    if (!a) return 0;
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

// Each case loads one fixture, checks the picture's size and the Raster's width, then samples a
// few pixels after converting them to straight colour.
TEST(PictureLoad, EveryFormatDecodesWithItsSizeColoursAndTransparency) {
    struct Case {
        const char* file;
        int width, height;
        std::vector<PixelCheck> pixels;
    };
    const Case cases[] = {
        {"rgb.jpg", 16, 8, {{2, 4, 0xFFFF0000, 24}, {13, 4, 0xFF0000FF, 24}}},
        {"gray.jpg", 8, 8, {{3, 3, 0xFF808080, 4}}},
        {"cmyk.jpg", 8, 8, {{4, 4, 0xFFFF0000, 24}}},
        {"progressive.jpg", 16, 16, {{2, 8, 0xFF00A000, 24}, {13, 8, 0xFFFFFF00, 24}}},
        {"trans.gif", 4, 3, {{0, 0, 0xFFFF0000, 0}, {1, 0, 0xFF00FF00, 0}, {3, 0, 0, 0}, {1, 2, 0, 0}}},
        // Rows come back in picture order from the interlaced passes.
        {"interlaced.gif", 16, 16, {{0, 0, 0xFF000000, 0}, {5, 1, 0xFF101010, 0}, {0, 7, 0xFF707070, 0},
                                     {9, 15, 0xFFF0F0F0, 0}}},
        {"anim.gif", 6, 6, {{3, 3, 0xFFFF0000, 0}}}, // first frame only
        // A 3 x 2 frame at (2, 1) on an 8 x 6 screen: the rest is clear.
        {"offset.gif", 8, 6, {{0, 0, 0, 0}, {2, 1, 0xFF00FF00, 0}, {4, 2, 0xFF00FF00, 0}, {5, 2, 0, 0}}},
        {"rgb24.bmp", 4, 2, {{0, 0, 0xFFFF0000, 0}, {3, 1, 0xFF0000FF, 0}}},
        {"pal8.bmp", 4, 2, {{0, 1, 0xFF008000, 0}, {3, 0, 0xFFFFFFFF, 0}}},
        {"argb32.bmp", 4, 2, {{0, 0, 0, 0}, {1, 0, 0x80FF0000, 2}, {3, 1, 0xFF0000FF, 0}}},
        // The larger of the icon's two images, with its alpha.
        {"alpha.ico", 32, 32, {{0, 0, 0, 0}, {16, 16, 0xFF00C800, 0}, {0, 31, 0x800000FF, 2}}},
        // 16 colours: transparency from the mask.
        {"colors16.ico", 32, 32, {{3, 3, 0xFF0000FF, 0}, {20, 3, 0, 0}}},
        // PNG-compressed images inside the icon.
        {"png.ico", 48, 48, {{5, 5, 0xFFFF0000, 0}, {5, 40, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Picture pic;
        std::string error;
        // An ASSERT inside the loop returns from the whole test, so a file that fails to load
        // hides the cases after it; SCOPED_TRACE names the file in the report.
        ASSERT_TRUE(pic.LoadFile(Fixture(c.file), &error)) << error;
        EXPECT_FALSE(pic.IsMetafile());
        EXPECT_EQ(pic.Width(), c.width);
        EXPECT_EQ(pic.Height(), c.height);
        ASSERT_EQ(pic.Pixels().width, c.width);
        for (const PixelCheck& px : c.pixels) {
            const uint32_t got = Straight(pic.Pixels().At(px.x, px.y));
            EXPECT_TRUE(Near(got, px.argb, px.tolerance))
                << "pixel " << px.x << "," << px.y << " is " << std::hex << got << ", expected " << px.argb;
        }
    }
}

// Each failing load is made on a Picture that already holds rgb.jpg. The checks on Empty and Width
// then show that a failure clears the earlier picture instead of leaving it or a partial result in
// place. make_fixtures.py stands for a file that is not a picture at all.
TEST(PictureLoad, DamagedOrMissingFilesFailWithAMessage) {
    const char* files[] = {"garbage.jpg", "corrupt.jpg", "truncated.jpg", "empty.jpg", "garbage.gif",
                           "truncated.gif", "garbage.bmp", "garbage.ico", "garbage.emf", "garbage.wmf",
                           "missing.gif", "missing.bmp", "missing.emf", "make_fixtures.py"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Picture pic;
        ASSERT_TRUE(pic.LoadFile(Fixture("rgb.jpg")));
        std::string error;
        EXPECT_FALSE(pic.LoadFile(Fixture(file), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(pic.Empty()); // the earlier picture is gone, nothing half-loaded
        EXPECT_EQ(pic.Width(), 0);
    }
    std::string error;
    Picture pic;
    EXPECT_FALSE(pic.LoadFile(Fixture("truncated.jpg"), &error));
    EXPECT_NE(error.find("JPEG"), std::string::npos) << error;
    EXPECT_FALSE(pic.LoadFile(Fixture("missing.gif"), &error));
    EXPECT_NE(error.find("missing.gif"), std::string::npos) << error;
    // Four bytes are shorter than the six-byte GIF signature and version, so the loader must
    // reject them; the null buffer of length zero must fail the same way.
    EXPECT_FALSE(pic.LoadGif("GIF8", 4, &error));
    EXPECT_FALSE(pic.LoadGif(nullptr, 0, &error));
}

// One folder per test process under the user's temp path. The destructor deletes only the files
// that were named through File, then the folder; RemoveDirectoryW fails if anything else is left
// in it.
class TempDir {
public:
    TempDir() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        path_ = std::wstring(base) + L"bemo_picture_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~TempDir() {
        for (const std::wstring& f : files_) DeleteFileW(f.c_str());
        RemoveDirectoryW(path_.c_str());
    }
    // The full path is recorded for deletion before it is handed out in narrow form. The callers
    // widen it again, so this round trip must keep every character.
    std::string File(const std::wstring& name) {
        files_.push_back(path_ + L"\\" + name);
        return win::Narrow(files_.back());
    }

private:
    std::wstring path_;
    std::vector<std::wstring> files_;
};

// The name mixes Chinese characters, a space and an upper-case extension. Loading it through the
// narrow path shows that LoadFile widens the path again and does not depend on the case of the
// extension.
TEST(PictureLoad, UnicodePath) {
    TempDir dir;
    const std::string path = dir.File(L"提醒 图片.GIF");
    ASSERT_TRUE(CopyFileW(win::Widen(Fixture("trans.gif")).c_str(), win::Widen(path).c_str(), FALSE));
    Picture pic;
    std::string error;
    ASSERT_TRUE(pic.LoadFile(path, &error)) << error;
    EXPECT_EQ(pic.Width(), 4);
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(std::filesystem::path(win::Widen(path)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The screen's horizontal logical DPI. The metafiles' expected sizes in pixels are one inch and
// half an inch at this DPI.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// A red rectangle filling the picture, recorded as EMF (1 x 0.5 inch) and
// as placeable WMF (100 x 50 units at 100 units per inch).
TEST(PictureLoad, MetafilesKeepTheirSizeAndDraw) {
    // The EMF frame is given in units of 0.01 mm, so 2540 x 1270 is 1 x 0.5 inch. The red fill is
    // in pixels of the reference screen DC; at 96 DPI it is 96 x 48, which covers that frame.
    TempDir dir;
    const std::string emfPath = dir.File(L"box.emf");
    const RECT frame{0, 0, 2540, 1270};
    HDC rec = CreateEnhMetaFileW(nullptr, win::Widen(emfPath).c_str(), &frame, nullptr);
    ASSERT_NE(rec, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const int dpi = ScreenDpi();
    const RECT fill{0, 0, dpi, dpi / 2};
    FillRect(rec, &fill, red);
    // Closing the recording writes box.emf. The handle is no longer needed, and the file stays on
    // disk.
    DeleteEnhMetaFile(CloseEnhMetaFile(rec));

    // A memory WMF whose anisotropic window is 100 x 50 units, filled completely, so its bounding
    // box in the header below matches the drawing.
    HDC wrec = CreateMetaFileW(nullptr);
    SetMapMode(wrec, MM_ANISOTROPIC);
    SetWindowOrgEx(wrec, 0, 0, nullptr);
    SetWindowExtEx(wrec, 100, 50, nullptr);
    const RECT wfill{0, 0, 100, 50};
    FillRect(wrec, &wfill, red);
    HMETAFILE wmf = CloseMetaFile(wrec);
    // The first 22 bytes are left free for the placeable header, and the metafile's own bits
    // follow them.
    std::vector<uint8_t> bytes(22);
    const UINT size = GetMetaFileBitsEx(wmf, 0, nullptr);
    bytes.resize(22 + size);
    GetMetaFileBitsEx(wmf, size, bytes.data() + 22);
    DeleteMetaFile(wmf);
    // The ten header words are the placeable key, a zero handle, the bounding box (0, 0) to (100,
    // 50), 100 units per inch, and a zero reserved field. The checksum at byte 20 is the XOR of
    // these ten words.
    const uint16_t head[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 50, 100, 0, 0};
    std::memcpy(bytes.data(), head, sizeof head);
    uint16_t sum = 0;
    for (uint16_t w : head) sum ^= w;
    std::memcpy(bytes.data() + 20, &sum, 2);
    const std::string wmfPath = dir.File(L"box.wmf");
    WriteFileBytes(wmfPath, bytes);
    DeleteObject(red);

    // Both files must load as metafiles of one inch by half an inch at screen DPI, within a pixel.
    // Fitted into 100 x 100, the 2:1 picture becomes 100 x 50 at y = 25, so the centre is red and
    // the points at y = 10 and y = 90 keep the white fill. CreateIcon must also work for a
    // metafile.
    for (const std::string& path : {emfPath, wmfPath}) {
        SCOPED_TRACE(path);
        Picture pic;
        std::string error;
        ASSERT_TRUE(pic.LoadFile(path, &error)) << error;
        EXPECT_TRUE(pic.IsMetafile());
        EXPECT_NEAR(pic.Width(), dpi, 1);
        EXPECT_NEAR(pic.Height(), dpi / 2, 1);
        // Fitted into 100 x 100: 100 x 50 in the middle band.
        Canvas canvas(100, 100, 0xFFFFFF);
        pic.DrawFit(canvas.dc(), RECT{0, 0, 100, 100});
        EXPECT_EQ(canvas.At(50, 50), 0xFF0000u);
        EXPECT_EQ(canvas.At(50, 10), 0xFFFFFFu);
        EXPECT_EQ(canvas.At(50, 90), 0xFFFFFFu);
        HICON icon = pic.CreateIcon(16);
        EXPECT_NE(icon, nullptr);
        if (icon) DestroyIcon(icon);
    }
}

// --- Drawing -----------------------------------------------------------------

TEST(PictureDraw, FitsScalesAndKeepsTransparency) {
    // trans.gif is 4 x 3 pixels with clear pixels at (3, 0) and (2, 1), as the load test also
    // checks.
    Picture pic;
    ASSERT_TRUE(pic.LoadFile(Fixture("trans.gif")));
    // 4 x 3 fitted into 40 x 40: 40 x 30 at (0, 5); each source pixel becomes
    // 10 x 10, smoothly blended with its neighbours near the edges.
    Canvas canvas(40, 40, 0xFFFFFF);
    // The scale is min(40 / 4, 40 / 3) = 10, which gives 40 x 30 placed at y = (40 - 30) / 2 = 5.
    // Source pixel (x, y) covers 10x..10x+9 by 5+10y..14+10y, so each sample below is taken from
    // the middle of its cell.
    pic.DrawFit(canvas.dc(), RECT{0, 0, 40, 40});
    // A tolerance of 32 absorbs the smoothing between neighbouring cells.
    auto looks = [&](int x, int y, uint32_t rgb) { return Near(canvas.At(x, y) | 0xFF000000u, rgb | 0xFF000000u, 32); };
    EXPECT_EQ(canvas.At(20, 2), 0xFFFFFFu);   // above the picture
    EXPECT_EQ(canvas.At(20, 37), 0xFFFFFFu);  // below it
    EXPECT_TRUE(looks(5, 10, 0xFF0000));       // red, pixel (0, 0)
    EXPECT_TRUE(looks(35, 10, 0xFFFFFF));      // transparent pixel (3, 0) shows the background
    EXPECT_TRUE(looks(25, 20, 0xFFFFFF));      // transparent (2, 1)
    EXPECT_TRUE(looks(15, 20, 0x0000FF));      // blue (1, 1)

    // At its own size at a point.
    Canvas small(10, 10, 0x000000);
    // At scale 1 the source pixel (x, y) lands on (3 + x, 4 + y): (0, 0) is red and (1, 0) green.
    // (3, 0) is clear and lets the black fill show, and (2, 4) lies left of the picture.
    pic.Draw(small.dc(), 3, 4);
    EXPECT_EQ(small.At(3, 4), 0xFF0000u);
    EXPECT_EQ(small.At(6, 4), 0x000000u); // transparent
    EXPECT_EQ(small.At(2, 4), 0x000000u);
    EXPECT_EQ(small.At(4, 4), 0x00FF00u);

    // An opaque JPEG shrunk: red and blue halves stay apart.
    Picture jpeg;
    ASSERT_TRUE(jpeg.LoadFile(Fixture("rgb.jpg")));
    Canvas box(8, 8, 0xFFFFFF);
    // The 16 x 8 JPEG halves to 8 x 4 at y = 2, so x = 1 falls in the red half, x = 6 in the blue
    // half, and row 0 stays white.
    jpeg.DrawFit(box.dc(), RECT{0, 0, 8, 8}); // 8 x 4 at (0, 2)
    EXPECT_TRUE(Near(box.At(1, 4) | 0xFF000000u, 0xFFFF0000u, 30));
    EXPECT_TRUE(Near(box.At(6, 4) | 0xFF000000u, 0xFF0000FFu, 30));
    EXPECT_EQ(box.At(4, 0), 0xFFFFFFu);

    // An icon of the picture: its size, with transparency.
    HICON icon = pic.CreateIcon(16);
    // GetIconInfo hands back its own copies of the colour and mask bitmaps, which the caller
    // deletes. The 4 x 3 picture fills the 16-pixel icon as 16 x 12 at y = 2, so row 0 is empty
    // and (1, 3) falls in the red cell.
    ASSERT_NE(icon, nullptr);
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    BITMAP bm{};
    GetObjectW(ii.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 16);
    EXPECT_EQ(bm.bmHeight, 16);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    Canvas iconCanvas(16, 16, 0xFFFFFF);
    DrawIconEx(iconCanvas.dc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(iconCanvas.At(0, 0), 0xFFFFFFu); // above the 16 x 12 picture
    EXPECT_TRUE(Near(iconCanvas.At(1, 3) | 0xFF000000u, 0xFFFF0000u, 8));
    EXPECT_TRUE(Near(iconCanvas.At(14, 3) | 0xFF000000u, 0xFFFFFFFFu, 40)); // transparent pixel (3, 0)
    DestroyIcon(icon);
}

// --- The program's own pictures ----------------------------------------------

// Every built-in picture is drawn for each display scale.
constexpr int kScales[] = {100, 125, 150, 175, 200};
// These sizes are in the same order as the dialog icon resources, which
// PicturesAndIconsLoadByTheirIds indexes by position.
constexpr int kDialogIconSizes[] = {16, 20, 24, 28, 32, 40, 48, 56, 64};

// Sizes follow the percentage with integer division: at 175 % the info picture is 64 * 175 / 100 =
// 112 square and the rest logo 259 x 280.
TEST(BuiltInPictures, GifsAtEveryScaleLoadWithTheirSizes) {
    struct Case {
        std::string file;
        int width, height;
    };
    std::vector<Case> cases;
    for (int pc : kScales) {
        cases.push_back({"info-" + std::to_string(pc) + ".gif", 64 * pc / 100, 64 * pc / 100});
        cases.push_back({"rest_logo-" + std::to_string(pc) + ".gif", 148 * pc / 100, 160 * pc / 100});
    }
    for (int size : kDialogIconSizes) cases.push_back({"dialog-" + std::to_string(size) + ".gif", size, size});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = ReadBytes(Resource(c.file.c_str()));
        ASSERT_FALSE(bytes.empty());
        Picture pic;
        std::string error;
        ASSERT_TRUE(pic.LoadGif(bytes.data(), bytes.size(), &error)) << error;
        EXPECT_EQ(pic.Width(), c.width);
        EXPECT_EQ(pic.Height(), c.height);
        // Every built-in picture must have clear top-left and bottom-right corners and an opaque
        // centre.
        EXPECT_EQ(Alpha(pic.Pixels().At(0, 0)), 0); // corners are transparent
        EXPECT_EQ(Alpha(pic.Pixels().At(c.width - 1, c.height - 1)), 0);
        EXPECT_EQ(Alpha(pic.Pixels().At(c.width / 2, c.height / 2)), 255);
    }
}

TEST(BuiltInPictures, RestLogoLeavesTheCountdownReadableAtEveryScale) {
    for (int pc : kScales) {
        SCOPED_TRACE(pc);
        const std::string bytes = ReadBytes(Resource(("rest_logo-" + std::to_string(pc) + ".gif").c_str()));
        Picture logo;
        ASSERT_TRUE(logo.LoadGif(bytes.data(), bytes.size()));
        // The countdown label lies at 54..94 x 68..109 of the picture (at
        // 100 %); its black digits need a light, calm ground: every pixel
        // light and opaque.
        int darkest = 255;
        // The rows scanned, 72..106, lie inside the label's 68..109, and every bound is scaled
        // with integer division; at 150 % the box is x 81..140 by y 108..158. The brightness uses
        // the 299 / 587 / 114 luma weights in thousandths. The ASSERT ends the whole test at the
        // first pixel that is not opaque.
        for (int y = 72 * pc / 100; y < 106 * pc / 100; ++y)
            for (int x = 54 * pc / 100; x < 94 * pc / 100; ++x) {
                const uint32_t p = logo.Pixels().At(x, y);
                ASSERT_EQ(Alpha(p), 255);
                darkest = std::min(darkest, (Red(p) * 299 + Green(p) * 587 + Blue(p) * 114) / 1000);
            }
        EXPECT_GT(darkest, 200);
    }
}

TEST(BuiltInPictures, IconsHoldTheirSizes) {
    struct Case {
        const char* file;
        std::vector<int> sizes; // the largest last
    };
    // alset.ico is expected to hold exactly the dialog icon sizes, in the same order.
    const std::vector<int> dialogSizes(std::begin(kDialogIconSizes), std::end(kDialogIconSizes));
    const Case cases[] = {{"app.ico", {16, 32, 48}},
                          {"tray_running.ico", {16, 20, 24, 28, 32}},
                          {"tray_paused.ico", {16, 20, 24, 28, 32}},
                          {"alset.ico", dialogSizes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Picture pic;
        std::string error;
        // Picture keeps the largest image of an icon file, which is why each list ends with its
        // largest size.
        ASSERT_TRUE(pic.LoadFile(Resource(c.file), &error)) << error;
        const int largest = c.sizes.back();
        EXPECT_EQ(pic.Width(), largest);
        EXPECT_EQ(Alpha(pic.Pixels().At(0, largest - 1)), 0); // a transparent corner
        // LoadImageW is asked for each size from the file, and the colour bitmap it returns must
        // have that width.
        for (int size : c.sizes) {
            HICON icon = static_cast<HICON>(LoadImageW(nullptr, win::Widen(Resource(c.file)).c_str(), IMAGE_ICON,
                                                       size, size, LR_LOADFROMFILE));
            ASSERT_NE(icon, nullptr) << size;
            ICONINFO ii{};
            GetIconInfo(icon, &ii);
            BITMAP bm{};
            GetObjectW(ii.hbmColor, sizeof bm, &bm);
            EXPECT_EQ(bm.bmWidth, size);
            DeleteObject(ii.hbmColor);
            DeleteObject(ii.hbmMask);
            DestroyIcon(icon);
        }
    }
    // The settings window's icon has 16 colours (4 bits per pixel) at every size.
    const std::string alset = ReadBytes(Resource("alset.ico"));
    // The checks follow the ICO layout: a 6-byte header with the image count at byte 4, then one
    // 16-byte entry per image holding the width at 0, the colour count at 2 and the bit count at
    // 6. Only the low byte of each 16-bit field is read, which is enough for counts and sizes
    // below 256.
    ASSERT_GE(alset.size(), 6u + 16 * dialogSizes.size());
    ASSERT_EQ(static_cast<uint8_t>(alset[4]), dialogSizes.size());
    for (size_t i = 0; i < dialogSizes.size(); ++i) {
        const size_t entry = 6 + 16 * i;
        EXPECT_EQ(static_cast<uint8_t>(alset[entry]), dialogSizes[i]);
        EXPECT_EQ(static_cast<uint8_t>(alset[entry + 2]), 16); // colour count
        EXPECT_EQ(static_cast<uint8_t>(alset[entry + 6]), 4);  // bits per pixel
    }
}

// The same pictures as bemo.exe carries them, under their resource numbers.
class ProgramResources : public ::testing::Test {
protected:
    // Loaded as a data file and image resource, so none of the program's code runs and only its
    // resources can be reached. An ASSERT that fails here skips the test body.
    void SetUp() override {
        module_ = LoadLibraryExW(win::Widen(BEMO_EXE).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << BEMO_EXE;
    }
    void TearDown() override {
        if (module_) FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
};

// The strips of the menu and of the settings dialog, for displays of every
// scale and one in between (110 DPI, cut from the 125 % drawing): as many
// images as roles, each of the size the DPI needs, with clear, partly
// covered and opaque pixels, and drawn through an image list with its alpha.
TEST_F(ProgramResources, ImageStripsAtEveryScaleKeepAlphaInImageLists) {
    struct Case {
        int firstId;
        int count;
        int probe;       // an image with an opaque centre
        uint32_t colour; // roughly its centre colour
    };
    // Menu image 5 is the blue "about" disc; settings image 0 the green "add" disc.
    for (const Case& c : {Case{IDG_MENU_IMAGES, 10, 5, 0x2F80ED}, Case{IDG_ALSET_IMAGES, 15, 0, 0x2EA05A}}) {
        for (UINT dpi : {96u, 110u, 120u, 144u, 168u, 192u}) {
            SCOPED_TRACE(::testing::Message() << "strip " << c.firstId << " at " << dpi);
            // MulDiv rounds, so the sizes are 16, 18, 20, 24, 28 and 32; for 110 DPI, 16 * 110 /
            // 96 = 18.3 becomes 18.
            const int size = MulDiv(16, static_cast<int>(dpi), 96);
            // The drawing of the nearest scale at or above the DPI's.
            const int scale = static_cast<int>(ui::PictureScaleFor(16, dpi));
            std::string error;
            // The strip's id plus the scale step selects the colour drawing, and the same step
            // past IDG_STRIP_ALPHA selects its alpha. Both are loaded at the DPI's size, which at
            // 110 DPI lies between the drawings.
            const std::vector<Raster> images =
                LoadImageStrip(module_, c.firstId + scale, c.firstId + IDG_STRIP_ALPHA + scale, size, &error);
            ASSERT_EQ(images.size(), static_cast<size_t>(c.count)) << error;
            int clear = 0, partial = 0, opaque = 0;
            for (const Raster& image : images) {
                ASSERT_EQ(image.width, size);
                ASSERT_EQ(image.height, size);
                // Each pixel is counted as clear, opaque or partial, so all three kinds of alpha
                // must survive the loading at every DPI.
                for (uint32_t p : image.pixels) (Alpha(p) == 0 ? clear : Alpha(p) == 255 ? opaque : partial)++;
            }
            EXPECT_GT(clear, 0);
            EXPECT_GT(partial, 0);
            EXPECT_GT(opaque, 0);

            // The probe image is drawn with ILD_TRANSPARENT onto white. The corner must stay
            // white, and the point at (size / 2, size * 13 / 16), (8, 13) at 16 pixels, must come
            // out near the probe's colour.
            HIMAGELIST list = ImageListOf(images);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(ImageList_GetImageCount(list), c.count);
            Canvas canvas(size, size, 0xFFFFFF);
            ASSERT_TRUE(ImageList_Draw(list, c.probe, canvas.dc(), 0, 0, ILD_TRANSPARENT));
            EXPECT_EQ(canvas.At(0, 0), 0xFFFFFFu);
            EXPECT_TRUE(Near(canvas.At(size / 2, size * 13 / 16) | 0xFF000000u, c.colour | 0xFF000000u, 40))
                << std::hex << canvas.At(size / 2, size * 13 / 16);
            ImageList_Destroy(list);
        }
    }
    std::string error;
    // An id with no resource yields no images and an error text.
    EXPECT_TRUE(LoadImageStrip(module_, 9990, 9990 + IDG_STRIP_ALPHA, 16, &error).empty());
    EXPECT_FALSE(error.empty());
}

// The gif table indexes kScales by IDG_SCALE_COUNT and kDialogIconSizes by IDG_DIALOG_ICON_COUNT.
// Those counts must not exceed the arrays, and the resources must come in the same order.
TEST_F(ProgramResources, PicturesAndIconsLoadByTheirIds) {
    struct Gif {
        int id, width, height;
    };
    std::vector<Gif> gifs;
    for (int i = 0; i < IDG_SCALE_COUNT; ++i) {
        gifs.push_back({IDG_INFO + i, 64 * kScales[i] / 100, 64 * kScales[i] / 100});
        gifs.push_back({IDG_REST_LOGO + i, 148 * kScales[i] / 100, 160 * kScales[i] / 100});
    }
    for (int i = 0; i < IDG_DIALOG_ICON_COUNT; ++i)
        gifs.push_back({IDG_DIALOG_ICON + i, kDialogIconSizes[i], kDialogIconSizes[i]});
    for (const Gif& g : gifs) {
        Picture pic;
        std::string error;
        ASSERT_TRUE(pic.LoadGifResource(module_, g.id, &error)) << g.id << ": " << error;
        EXPECT_EQ(pic.Width(), g.width) << g.id;
        EXPECT_EQ(pic.Height(), g.height) << g.id;
    }
    Picture none;
    std::string error;
    EXPECT_FALSE(none.LoadGifResource(module_, 9999, &error));
    EXPECT_FALSE(error.empty());

    for (int id : {IDI_APP, IDI_TRAY_RUNNING, IDI_TRAY_PAUSED, IDI_ALSET}) {
        HICON icon = static_cast<HICON>(LoadImageW(module_, MAKEINTRESOURCEW(id), IMAGE_ICON, 32, 32, 0));
        EXPECT_NE(icon, nullptr) << id;
        if (icon) DestroyIcon(icon);
    }
    // The program's icon is the first icon group (the one Explorer shows).
    int first = -1;
    // The callback takes the first group and returns FALSE, which stops the enumeration, so the
    // return value of EnumResourceNamesW is not checked. A group with a string name is recorded as
    // 0. The lambda captures nothing, so it converts to the function pointer the call needs.
    EnumResourceNamesW(
        module_, MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) -> BOOL {
            *reinterpret_cast<int*>(param) = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : 0;
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&first));
    EXPECT_EQ(first, IDI_APP);
}

} // namespace
} // namespace bemo
