#include <gtest/gtest.h>

#include <algorithm>

#include "figure/look.h"
#include "figure/palette.h"
#include "figure/raster_cache.h"
#include "figure/render.h"
#include "figure/tables.h"
#include "pixel_picture.h"

namespace zibble {
namespace {

using testing::cellsOf;
using testing::rowsOf;
using Picture = std::vector<std::string>;

const Look headphones{std::nullopt, true, 0};
const Look nightcap{Hat::nightcap, false, 0};
const Look partyHat{Hat::party, false, 0};

bool anyCell(const Picture& picture, std::string_view letters) {
    for (const std::string& row : picture)
        if (row.find_first_of(letters) != std::string::npos) return true;
    return false;
}

TEST(FindHead, FindsTheTopBodyRunAndWhatSitsOnIt) {
    struct Case {
        const char* what;
        ImageRef image;
        std::optional<Head> head;
    };
    const Case cases[] = {
        {"front-facing", poseImage(Pose{}),
         Head{.row = 7, .start = 4, .length = 14, .sideOn = false, .hatBase = 7, .wearingSomething = false}},
        // The hard hat's brim covers the body's top row; its crown and top lift the hat base to row 4.
        {"hard hat", poseImage(Pose{.hardHat = true}),
         Head{.row = 8, .start = 4, .length = 14, .sideOn = false, .hatBase = 4, .wearingSomething = true}},
        {"side-on", gridImage(laptopFrames[10]),
         Head{.row = 9, .start = 6, .length = 16, .sideOn = true, .hatBase = 9, .wearingSomething = false}},
        {"head at the top edge", poseImage(Pose{.lift = 8.75, .arms = Arms::tucked}),
         Head{.row = 0, .start = 4, .length = 14, .sideOn = false, .hatBase = 0, .wearingSomething = false}},
        {"seven cells are not a head", gridImage(Grid{"", "", "XXXXXXX.XXXXXXX"}), std::nullopt},
        {"nothing drawn", gridImage(Grid{}), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findHead(*c.image), c.head) << c.what;
}

TEST(FindHead, LeftmostOfEqualRunsWins) {
    const auto head = findHead(*gridImage(Grid{"XXXXXXXX..SSSSSSSS"}));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->start, 0);
    EXPECT_FALSE(head->sideOn);
}

TEST(ApplyLook, NeutralLookAndRepeatedRequestsReturnTheSameImage) {
    const ImageRef image = poseImage(Pose{});
    EXPECT_EQ(applyLook(image, Look{}), image);
    const ImageRef dressed = applyLook(image, Look{Hat::party, true, 2});
    EXPECT_NE(dressed, image);
    EXPECT_EQ(applyLook(image, Look{Hat::party, true, 2}), dressed);
    EXPECT_NE(applyLook(image, Look{Hat::party, true, 1}), dressed);
    // Equal content in a new image object is a new key.
    EXPECT_NE(applyLook(poseImage(Pose{}), Look{Hat::party, true, 2}), dressed);
}

TEST(ApplyLook, HeadphonesOnAFrontFacingHead) {
    const Picture expected{
        "..................................",  // 5
        ".....GGGGGGGGGGGG.................",  // 6  band on the row above the head
        "....XXXXXXXXXXXXXX................",  // 7  head row
        "...GGXXXXXXXXXXXXGG...............",  // 8  2 × 3 cups over the head's sides
        "...GGXXXXXXXXXXXXGG...............",  //
        "...GGXXXXXXXXXXXXGG...............",  // 10
        "....XX..XXXXXX..XX................",  //
    };
    EXPECT_EQ(rowsOf(cellsOf(*applyLook(poseImage(Pose{}), headphones)), 5, 11), expected);
}

TEST(ApplyLook, HardHatKeepsHeadphonesOffAndTakesOnlyASmallHat) {
    const ImageRef hardHat = poseImage(Pose{.hardHat = true});
    EXPECT_EQ(applyLook(hardHat, headphones), hardHat);
    EXPECT_EQ(applyLook(hardHat, partyHat), hardHat);  // 6 rows above row 4 stick out too far
    EXPECT_EQ(applyLook(hardHat, Look{Hat::party, true, 0}), hardHat);

    const Picture expected{
        ".......NNN........................",  // 0
        "......NNNNN.......................",  //
        ".....NNNNNNNI.....................",  //
        ".....IIIIII.......................",  // 3  resting on the hard hat's top, row 4
        ".......YYYYYYYY...................",  // 4
    };
    EXPECT_EQ(rowsOf(cellsOf(*applyLook(hardHat, nightcap)), 0, 4), expected);
}

TEST(ApplyLook, HatsMayStickOutOneRowAboveTheCanvas) {
    struct Case {
        double lift;  // puts the head row at (8.75 − lift) / 1.25
        Look look;
        bool hatShown;
    };
    const Case cases[] = {
        {2.5, partyHat, true},    // head row 5: the hat's top row is cut
        {3.75, partyHat, false},  // head row 4: two rows would be cut
        {5.0, nightcap, true},    // head row 3
        {6.25, nightcap, false},  // head row 2
    };
    for (const Case& c : cases) {
        const ImageRef image = poseImage(Pose{.lift = c.lift, .arms = Arms::tucked});
        const ImageRef dressed = applyLook(image, c.look);
        EXPECT_EQ(dressed != image, c.hatShown) << c.lift;
        EXPECT_EQ(anyCell(cellsOf(*dressed), "MYPN"), c.hatShown) << c.lift;
    }
}

TEST(ApplyLook, HeadphonesStayWhenTheHatDoesNotFit) {
    // Head in row 1: the headphone band takes row 0 and no hat fits above it.
    const ImageRef image = poseImage(Pose{.lift = 7.5, .arms = Arms::tucked});
    const Picture picture = cellsOf(*applyLook(image, Look{Hat::nightcap, true, 0}));
    EXPECT_EQ(picture[0], ".....GGGGGGGGGGGG.................");
    EXPECT_FALSE(anyCell(picture, "NMYP"));
}

TEST(ApplyLook, HeadphonesAtTheCanvasEdgeAreCut) {
    // A head starting in column 0: the left cup would be in column −1.
    const Grid grid{"", "", "", "XXXXXXXXXX"};
    const Picture picture = cellsOf(*applyLook(gridImage(grid), headphones));
    EXPECT_EQ(picture[2], ".GGGGGGGG.........................");
    EXPECT_EQ(picture[4], "G........GG.......................");
}

TEST(ApplyLook, LyingFigureUsesItsRegisteredHead) {
    // An empty picture: only the registered head tells where the headphones and the cap go.
    const Frame frame = gridFrameWithHead(Grid{}, 0.2);
    EXPECT_DOUBLE_EQ(frame.secs, 0.2);
    const Picture expected{
        ".....................NNN..........",  // 7  cap resting on the band's row
        "....................NNNNN.........",  //
        "...................NNNNNNNI.......",  //
        "...................IIIIII.........",  // 10
        ".....................GGG..........",  // 11 band
        "....................GG............",  // 12 cup
        "....................GG............",  //
        "...................GGG............",  //
        "...................GGG............",  // 15
        "...................GGG............",  //
    };
    EXPECT_EQ(rowsOf(cellsOf(*applyLook(frame.image, Look{Hat::nightcap, true, 0})), 7, 16), expected);
}

TEST(ApplyLook, PictureWithoutAHeadGetsOnlyTheFlush) {
    const ImageRef image = gridImage(Grid{"XXXXXXX.I"});
    const Picture picture = cellsOf(*applyLook(image, Look{Hat::party, true, 3}));
    EXPECT_EQ(picture[0], "???????.I.........................");  // flushed red, not a palette colour
    for (std::size_t r = 1; r < picture.size(); ++r)
        EXPECT_EQ(picture[r], std::string(34, '.'));
    EXPECT_EQ(applyLook(image, Look{Hat::party, true, 0}), image);
}

TEST(ApplyLook, CacheIsEmptiedWhenItHasGrownPastItsLimit) {
    const ImageRef kept = gridImage(Grid{});
    const ImageRef first = applyLook(kept, Look{std::nullopt, false, 1});
    std::vector<ImageRef> images;
    while (lookCacheSize() <= lookCacheLimit) {
        images.push_back(gridImage(Grid{}));
        applyLook(images.back(), Look{std::nullopt, false, 1});
    }
    EXPECT_EQ(lookCacheSize(), lookCacheLimit + 1);
    const ImageRef again = applyLook(kept, Look{std::nullopt, false, 1});
    EXPECT_EQ(lookCacheSize(), 1u);
    EXPECT_NE(again, first);
    EXPECT_EQ(applyLook(kept, Look{std::nullopt, false, 1}), again);
}

TEST(Reddened, FlushesBodyAndShadeAndLeavesOtherColours) {
    const Grid grid{"XXSSII..", "XXSSII.."};
    const auto flushed = [&](int redness) { return rasterize(*reddened(gridImage(grid), redness), 85, 57); };
    struct Case {
        int redness;
        Rgba body, shade;
    };
    const Case cases[] = {
        {1, {221, 90, 69, 255}, {172, 70, 52, 255}},
        {3, {229, 33, 33, 255}, {158, 20, 20, 255}},
    };
    for (const Case& c : cases) {
        const PixelBuffer pixels = flushed(c.redness);
        EXPECT_EQ(pixels.at(1, 1), c.body) << c.redness;
        EXPECT_EQ(pixels.at(6, 1), c.shade) << c.redness;
        EXPECT_EQ(pixels.at(11, 1), palette::white.toRgba()) << c.redness;
        EXPECT_EQ(pixels.at(17, 1), Rgba{}) << c.redness;
    }
    // Stretched over the canvas at display scale the flush keeps its 85 × 57 pixels' colours.
    const PixelBuffer display = rasterizeAtScale(*reddened(gridImage(grid), 3), 4);
    EXPECT_EQ(display.at(2, 2), (Rgba{229, 33, 33, 255}));
}

TEST(RasterCache, KeepsPixelsWithinItsBudget) {
    const ImageRef image = poseImage(Pose{});
    const auto first = rasterCached(image, 170, 115);
    EXPECT_EQ(*first, rasterizeAtScale(*image, 4));
    EXPECT_EQ(rasterCached(image, 170, 115), first);  // the same pixels, not drawn again
    EXPECT_NE(rasterCached(image, 85, 57), first);

    std::vector<ImageRef> many;
    for (int i = 0; i < 100; ++i) {
        many.push_back(poseImage(Pose{.lift = i * 0.01}));
        rasterCached(many.back(), 170, 115);
        ASSERT_LE(rasterCacheBytes(), rasterCacheBudget);
    }
    EXPECT_GT(rasterCacheBytes(), rasterCacheBudget / 2);
    // The least recently used went first: the first image's pixels are drawn anew.
    EXPECT_NE(rasterCached(image, 170, 115), first);
}

}  // namespace
}  // namespace zibble
