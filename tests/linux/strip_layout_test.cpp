// The strip window's arithmetic and its buttons' painting, without an X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/pointer_gesture.h"
#include "platform/linux/strip_geometry.h"
#include "platform/linux/x_pixel_format.h"
#include "platform/linux/x_screen.h"
#include "platform/linux/xcb_button.h"
#include "util/surface.h"

namespace zibble {
namespace {

TEST(FitPictureTest, ScalesProportionallyCentresAndEnlargesPixelGridsByWholeNumbers) {
    struct Case {
        const char* what;
        PointSize image;
        PixelRect frame;
        std::optional<PixelSize> grid;
        PixelRect expected;
    };
    const Case cases[] = {
        // The Mornix guy's 42.5 × 28.75 canvas in his 34 × 30 button at 4 pixels a point: 4 pixels a cell.
        {"mornix guy", {42.5, 28.75}, {0, 0, 136, 120}, std::nullopt, {0, 14, 136, 92}},
        // A 28-point Zibble Bot frame of 22 × 22 pixels in the 22 × 30 button: exactly 4 × enlarged.
        {"zibble bot", {28, 28}, {136, 0, 88, 120}, PixelSize{22, 22}, {136, 16, 88, 88}},
        // Alone in the 56-point button it would fit 120 pixels, 5.45 ×; it takes 5 × and stays centred.
        {"zibble bot alone", {28, 28}, {0, 0, 224, 120}, PixelSize{22, 22}, {57, 5, 110, 110}},
        // A grid too large to fit once is shrunk like any picture.
        {"large grid", {10, 10}, {0, 0, 20, 20}, PixelSize{40, 40}, {0, 0, 20, 20}},
        {"no area", {0, 28}, {0, 0, 20, 20}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitPicture(c.image, c.frame, c.grid), c.expected);
    }
}

TEST(StripGeometryTest, RoundedCornersCutOnlyTheCorners) {
    const PixelSize size{20, 10};
    const std::vector<PixelRect> rows = roundedRectangle(size, 4);
    auto inside = [&](int x, int y) {
        for (const PixelRect& r : rows)
            if (r.contains({x, y})) return true;
        return false;
    };
    EXPECT_FALSE(inside(0, 0));
    EXPECT_FALSE(inside(19, 9));
    EXPECT_TRUE(inside(10, 0));
    EXPECT_TRUE(inside(0, 5));
    EXPECT_TRUE(inside(19, 5));
    int area = 0;
    for (const PixelRect& r : rows)
        area += r.width * r.height;
    int covered = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            covered += inside(x, y);
    EXPECT_EQ(area, covered) << "rows do not overlap";
}

TEST(StripGeometryTest, DefaultCornerAndRememberedPositions) {
    const PixelRect workArea{0, 0, 1920, 1040};  // a panel takes the bottom 40 pixels
    EXPECT_EQ(bottomRightCorner(workArea, {224, 120}, 8), (PixelPoint{1688, 912}));
    EXPECT_EQ(bottomRightCorner(PixelRect{100, 50, 100, 100}, {224, 120}, 8), (PixelPoint{100, 50}));

    const std::vector<PixelRect> monitors{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    EXPECT_TRUE(isReachable({3000, 900}, {224, 120}, monitors, 32));
    EXPECT_TRUE(isReachable({3200 - 32, 0}, {224, 120}, monitors, 32));
    EXPECT_FALSE(isReachable({3200 - 31, 0}, {224, 120}, monitors, 32)) << "barely visible";
    EXPECT_FALSE(isReachable({2000, 1030}, {224, 120}, monitors, 32)) << "below the smaller monitor";
    EXPECT_FALSE(isReachable({-500, -500}, {224, 120}, monitors, 32));
}

TEST(XScreenTest, XftDpiFromResources) {
    EXPECT_EQ(xftDpiFromResources("Xcursor.size:\t24\nXft.dpi:\t192\n"), 192.0);
    EXPECT_EQ(xftDpiFromResources("Xft.antialias:\t1\n"), std::nullopt);
    EXPECT_EQ(xftDpiFromResources("Xft.dpi:\tlots\n"), std::nullopt);
}

TEST(PointerGestureTest, TapsDragsAndDrops) {
    PointerGesture gesture(4);
    // Jitter within the threshold is still a tap, at the press position.
    gesture.press({1000, 500}, {30, 40}, {970, 460});
    EXPECT_EQ(gesture.motion({1003, 497}), std::nullopt);
    PointerGesture::Release release = gesture.release({1004, 500});
    EXPECT_EQ(release.kind, PointerGesture::Release::Kind::tap);
    EXPECT_EQ(release.at, (PixelPoint{30, 40}));

    // Past it, the window follows the pointer, also back inside the threshold, and drops where it is.
    gesture.press({1000, 500}, {30, 40}, {970, 460});
    EXPECT_EQ(gesture.motion({1010, 500}), (PixelPoint{980, 460}));
    EXPECT_EQ(gesture.motion({1001, 501}), (PixelPoint{971, 461}));
    release = gesture.release({900, 400});
    EXPECT_EQ(release.kind, PointerGesture::Release::Kind::drop);
    EXPECT_EQ(release.at, (PixelPoint{870, 360}));

    // A release far away without motion events is a drop too; a release without a press is nothing.
    gesture.press({10, 10}, {5, 5}, {5, 5});
    EXPECT_EQ(gesture.release({200, 10}).kind, PointerGesture::Release::Kind::drop);
    EXPECT_EQ(gesture.release({200, 10}).kind, PointerGesture::Release::Kind::nothing);
}

TEST(XPixelFormatTest, PacksInTheServersLayout) {
    PixelBuffer pixels(2, 1);
    pixels.at(0, 0) = Rgba{0x12, 0x34, 0x56, 255};
    pixels.at(1, 0) = Rgba{0xff, 0x00, 0x80, 0};  // alpha is ignored: the strip is opaque

    XPixelFormat bgrx;  // the common 24-bit depth in 32-bit pixels, least significant byte first
    EXPECT_EQ(packPixels(pixels, bgrx, 0, 1),
              (std::vector<std::uint8_t>{0x56, 0x34, 0x12, 0, 0x80, 0, 0xff, 0}));
    XPixelFormat msb = bgrx;
    msb.mostSignificantFirst = true;
    EXPECT_EQ(packPixels(pixels, msb, 0, 1),
              (std::vector<std::uint8_t>{0, 0x12, 0x34, 0x56, 0, 0xff, 0, 0x80}));

    XPixelFormat rgb565{16, 16, 32, 0xf800, 0x07e0, 0x001f, false};
    // Two 16-bit pixels fill exactly one 32-bit padded row.
    EXPECT_EQ(packPixels(pixels, rgb565, 0, 1), (std::vector<std::uint8_t>{0xaa, 0x11, 0x10, 0xf8}));
    PixelBuffer three(3, 1);
    EXPECT_EQ(packPixels(three, rgb565, 0, 1).size(), 8u) << "rows padded to 32 bits";
}

// Records what a button paints.
class RecordingCanvas : public StripCanvas {
  public:
    Rgba background() const override { return Rgba{1, 2, 3, 255}; }
    void paint(PixelRect area, const PixelBuffer& pixels) override { painted.push_back({area, pixels}); }
    struct Paint {
        PixelRect area;
        PixelBuffer pixels;
    };
    std::vector<Paint> painted;
};

// A 2 × 2 checker of red and half-transparent blue, as a 2 × 2-pixel image of 4 × 4 points.
ImageRef checker() {
    PixelBuffer pixels(2, 2);
    pixels.at(0, 0) = pixels.at(1, 1) = Rgba{255, 0, 0, 255};
    pixels.at(1, 0) = pixels.at(0, 1) = Rgba{0, 0, 255, 0};
    return makePixelImage({4, 4}, std::move(pixels));
}

TEST(XcbButtonTest, PaintsTheFittedPictureOnTheBackgroundOnlyWhenItChanges) {
    RecordingCanvas canvas;
    XcbButton button(canvas, {});
    button.show(checker());
    EXPECT_TRUE(canvas.painted.empty()) << "nothing is painted before the button is placed";

    button.placeAt(PixelRect{10, 0, 8, 6});
    ASSERT_EQ(canvas.painted.size(), 1u);
    const RecordingCanvas::Paint& first = canvas.painted[0];
    EXPECT_EQ(first.area, (PixelRect{10, 0, 8, 6}));
    // The 2 × 2 grid is enlarged 3 × into 6 × 6 and centred in 8 × 6: columns 1..6.
    const Rgba red{255, 0, 0, 255}, bg{1, 2, 3, 255};
    const std::string expected[] = {
        ".RRR...."
        ".RRR...."
        ".RRR...."
        "....RRR."
        "....RRR."
        "....RRR."};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(first.pixels.at(x, y),
                      expected[0][static_cast<std::size_t>(y * 8 + x)] == 'R' ? red : bg)
                << x << "," << y;

    button.show(checker());  // another image with the same pixels
    EXPECT_EQ(canvas.painted.size(), 1u);
    const ImageRef same = checker();
    button.show(same);
    button.show(same);
    EXPECT_EQ(canvas.painted.size(), 1u);

    // A frame that differs in one source pixel: only that pixel's 3 × 3 block is drawn and sent.
    PixelBuffer changed = std::dynamic_pointer_cast<const PixelImage>(checker())->pixels();
    changed.at(1, 1) = Rgba{0, 255, 0, 255};
    button.show(makePixelImage({4, 4}, changed));
    ASSERT_EQ(canvas.painted.size(), 2u);
    EXPECT_EQ(canvas.painted[1].area, (PixelRect{14, 3, 3, 3}));
    EXPECT_EQ(canvas.painted[1].pixels.at(2, 2), (Rgba{0, 255, 0, 255}));

    // No image shows the background.
    button.show(nullptr);
    ASSERT_EQ(canvas.painted.size(), 3u);
    EXPECT_EQ(canvas.painted[2].area, (PixelRect{10, 0, 8, 6}));
    EXPECT_EQ(canvas.painted[2].pixels, [&] {
        PixelBuffer all(8, 6);
        all.fill(bg);
        return all;
    }());
    button.show(nullptr);
    EXPECT_EQ(canvas.painted.size(), 3u);

    button.show(checker());
    button.repaint();  // after the window lost its pixels: all of it again
    ASSERT_EQ(canvas.painted.size(), 5u);
    EXPECT_EQ(canvas.painted[4].area, (PixelRect{10, 0, 8, 6}));
}

TEST(XcbButtonTest, TapRunsTheLatestHandler) {
    RecordingCanvas canvas;
    XcbButton button(canvas, {});
    int first = 0, second = 0;
    button.tap();
    button.setTapHandler([&] { ++first; });
    button.setTapHandler([&] { ++second; });
    button.tap();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace zibble
