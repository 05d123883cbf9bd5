/*
 * Checks the figure renderers by rasterizing pose, grid and sprite images and comparing the pixels
 * that come out. Whole pictures are compared as rows of palette letters from cellsOf, at one pixel
 * per 1.25-point cell. Finer checks rasterize at 4 pixels a point through at4 and read single
 * points with sample, so that positions in points fall on whole pixels. Several tests compare two
 * renderings of different poses with each other instead of against a fixed picture. The last test
 * checks how Surface::drawImage composites an image onto a buffer that already holds pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "figure/palette.h"
#include "figure/render.h"
#include "figure/tables.h"
#include "pixel_picture.h"
#include "util/surface.h"

namespace zibble {
namespace {

using testing::cellsOf;
using testing::rowsOf;
using testing::sample;
using Picture = std::vector<std::string>;

constexpr double scale = 4;  // a point is 4 × 4 pixels, so quarter points are whole pixels

// Dereferences the image poseImage returns and rasterizes it at the test scale; every pixel-level
// check below goes through this helper.
PixelBuffer at4(const Pose& pose) {
    return rasterizeAtScale(*poseImage(pose), scale);
}

// Lets expectations compare a palette colour with the Rgba values that sample and PixelBuffer::at
// return.
Rgba rgba(Color c) {
    return c.toRgba();
}

// The default Rgba, used wherever a pixel must be left undrawn, such as eye holes and uncovered
// canvas.
constexpr Rgba clear{};

TEST(PoseRenderer, NeutralPoseStandsOnFourLegsWithArmsAtTheSides) {
    // Each row holds 34 letters, one per 1.25-point cell, so row 7 spans 8.75 to 10 points. The
    // eye holes are cells cut out of the body that read as ".", not a second colour.
    const Picture expected{
        "..................................",  // 0
        "..................................",  //
        "..................................",  //
        "..................................",  //
        "..................................",  //
        "..................................",  // 5
        "..................................",  //
        "....XXXXXXXXXXXXXX................",  // 7  body top at 8.75 points
        "....XXXXXXXXXXXXXX................",  //
        "....XXXXXXXXXXXXXX................",  //
        "....XXXXXXXXXXXXXX................",  // 10
        "....XX..XXXXXX..XX................",  //    eye holes at 7.5 and 17.5 points
        "....XX..XXXXXX..XX................",  //
        "XXXXXXXXXXXXXXXXXXXXXX............",  //    arms at the sides
        "XXXXXXXXXXXXXXXXXXXXXX............",  //
        "XXXXXXXXXXXXXXXXXXXXXX............",  // 15
        "XXXXXXXXXXXXXXXXXXXXXX............",  //
        "....XXXXXXXXXXXXXX................",  //
        "....XXXXXXXXXXXXXX................",  //
        "....XX..XX..XX..XX................",  //    legs down to the canvas bottom
        "....XX..XX..XX..XX................",  // 20
        "....XX..XX..XX..XX................",  //
        "....XX..XX..XX..XX................",  //
    };
    // The whole 23-row picture is compared, so a stray pixel anywhere on the canvas fails the
    // test.
    EXPECT_EQ(cellsOf(*poseImage(Pose{})), expected);
}

TEST(PoseRenderer, RaisedArmsAndHardHat) {
    // Only rows 3 to 12 matter here; the lower body and legs are covered by the neutral-pose test.
    const Picture picture = cellsOf(*poseImage(Pose{.arms = Arms::up, .hardHat = true}));
    const Picture expected{
        "..................................",  // 3
        ".......YYYYYYYY...................",  // 4  hat top
        "......YYYYYYYYYY..................",  // 5  crown
        "......YYYYYYYYYY..................",  // 6
        "XX.YYYYYYYYYYYYYYYY.XX............",  // 7  brim over the body top, arms raised beside it
        "XX..XXXXXXXXXXXXXX..XX............",  // 8
        "XX..XXXXXXXXXXXXXX..XX............",  // 9
        "XX..XXXXXXXXXXXXXX..XX............",  // 10
        "XXXXXX..XXXXXX..XXXXXX............",  // 11 elbows beside the eyes
        "XXXXXX..XXXXXX..XXXXXX............",  // 12
    };
    // rowsOf is inclusive at both ends, so 3..12 gives the ten rows listed in expected.
    EXPECT_EQ(rowsOf(picture, 3, 12), expected);
}

TEST(PoseRenderer, LiftMovesTheFigureButNotWhatStandsOnTheCanvas) {
    const Pose standing{.arms = Arms::waveUp, .eyes = Eyes::happy, .hardHat = true};
    Pose lifted = standing;
    lifted.lift = 2;
    const PixelBuffer low = at4(standing), high = at4(lifted);
    // A lift of 2 points is 8 pixels at scale 4. Row y of the lifted image must equal row y + 8 of
    // the standing one, with the happy eyes, waving arm and hard hat moved along. The bottom 8
    // rows of the lifted image are not checked because the standing image has no rows below the
    // canvas to match them.
    const int shift = static_cast<int>(2 * scale);
    for (int y = 0; y + shift < low.height(); ++y)
        for (int x = 0; x < low.width(); ++x)
            ASSERT_EQ(high.at(x, y), low.at(x, y + shift)) << x << "," << y;

    // Button, alert mark, question mark and puffs keep their places.
    for (const Pose& fixed :
         {Pose{.arms = Arms::tucked, .prop = Prop::button(false, false), .extra = Extra::alert(0)},
          Pose{.arms = Arms::tucked, .extra = Extra::question(1)},
          Pose{.arms = Arms::tucked, .extra = Extra::poof}}) {
        // Each fixed pose is rendered with and without a lift of 2, and the parts that must stay
        // put are compared directly, not against a stored picture.
        Pose up = fixed;
        up.lift = 2;
        const PixelBuffer a = at4(fixed), b = at4(up);
        // Columns from 23 points (pixel 92) to the right edge hold the button, the marks and the
        // puffs, and they must match pixel for pixel while the body beside them moves.
        for (int y = 0; y < a.height(); ++y)
            for (int x = static_cast<int>(23 * scale); x < a.width(); ++x)
                ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;       // right of the body
        EXPECT_EQ(sample(a, scale, 13, 1.5), sample(b, scale, 13, 1.5));  // the marks above the head
    }
}

TEST(PoseRenderer, PartsAboveTheCanvasAreCut) {
    // Lifted by 6 the hard hat's top sits at −1 points: its first pixel rows are gone, the rest is drawn.
    const PixelBuffer high = at4(Pose{.lift = 6, .hardHat = true});
    // y 0.1 falls in pixel row 0, the top row of the canvas. The part of the hat that lies below
    // the cut must still fill it with yellow.
    EXPECT_EQ(sample(high, scale, 10, 0.1), rgba(palette::yellow));
}

TEST(PoseRenderer, EyeShapesAreCutOutOfTheBody) {
    struct Case {
        Eyes eyes;
        std::vector<Rect> holes;  // left eye, points, for lookX 0 and lookY 0 (eye cell 7.5, 13.75)
    };
    // Open, half and wide are single rectangles on the eye cell, and closed is a thin slit wider
    // than the cell. Happy is three 1.25-point squares with the middle one raised, so its hole is
    // an arch rather than a box.
    const Case cases[] = {
        {Eyes::open, {{7.5, 13.75, 2.5, 2.5}}},
        {Eyes::half, {{7.5, 15.0, 2.5, 1.25}}},
        {Eyes::closed, {{7.125, 15.125, 3.25, 1.0}}},
        {Eyes::happy, {{6.875, 15.0, 1.25, 1.25}, {8.125, 13.75, 1.25, 1.25}, {9.375, 15.0, 1.25, 1.25}}},
        {Eyes::wide, {{7.5, 12.75, 2.5, 3.5}}},
    };
    for (const Case& c : cases) {
        const PixelBuffer pixels = at4(Pose{.eyes = c.eyes});
        // Starting at 11.125 and stepping by 0.25 puts every sample an eighth of a point inside a
        // quarter-point square, so the strict comparisons with the hole edges never meet an edge
        // exactly. Each sample falls in its own pixel, for example (7.625, 13.875) in pixel (30,
        // 55).
        for (double y = 11.125; y < 18; y += 0.25)
            for (double x = 5.125; x < 12; x += 0.25) {
                bool inHole = false;
                for (Rect r : c.holes)
                    inHole |= x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height;
                // A pixel must be transparent exactly when it lies in a listed hole. This fails
                // both on a missing hole and on extra transparent pixels anywhere in the window
                // around the left eye.
                ASSERT_EQ(sample(pixels, scale, x, y) == clear, inHole)
                    << "eyes " << static_cast<int>(c.eyes) << " at " << x << "," << y;
            }
    }
}

TEST(PoseRenderer, LookMovesBothEyeHoles) {
    // The samples bracket both holes shifted one point right of their rest places at 7.5 and 17.5.
    // At 7.6 and 18.4 the body must still show, and at 8.6, 10.9 and 20.9 the shifted holes must
    // be open.
    const PixelBuffer pixels = at4(Pose{.lookX = 1});
    EXPECT_EQ(sample(pixels, scale, 7.6, 14), rgba(palette::bodyOrange));
    EXPECT_EQ(sample(pixels, scale, 8.6, 14), clear);
    EXPECT_EQ(sample(pixels, scale, 10.9, 14), clear);
    EXPECT_EQ(sample(pixels, scale, 18.4, 14), rgba(palette::bodyOrange));
    EXPECT_EQ(sample(pixels, scale, 20.9, 14), clear);
}

TEST(PoseRenderer, StepLiftsLegsInPairs) {
    struct Case {
        std::int64_t step;
        bool firstAndThirdDown, secondAndFourthDown;
    };
    // Steps 1 and 3 lift the second and fourth legs, steps 2 and −2 lift the first and third, and
    // steps 0 and −1 leave all four down.
    const Case cases[] = {{0, true, true},  {1, true, false}, {2, false, true},
                          {3, true, false}, {-1, true, true}, {-2, false, true}};
    for (const Case& c : cases) {
        const PixelBuffer pixels = at4(Pose{.step = c.step});
        // A leg counts as down when something is drawn at 28.5 points, just above the 28.75-point
        // canvas bottom (23 cells of 1.25). The x values 6, 11, 16 and 21 fall inside the leg
        // cells 4–5, 8–9, 12–13 and 16–17 of the neutral picture.
        const auto down = [&](double x) { return sample(pixels, scale, x, 28.5) != clear; };
        EXPECT_EQ(down(6), c.firstAndThirdDown) << c.step;
        EXPECT_EQ(down(16), c.firstAndThirdDown) << c.step;
        EXPECT_EQ(down(11), c.secondAndFourthDown) << c.step;
        EXPECT_EQ(down(21), c.secondAndFourthDown) << c.step;
        EXPECT_NE(sample(pixels, scale, 11, 26.5), clear) << c.step;  // a lifted leg is shorter, not gone
    }
}

TEST(PoseRenderer, SignUnfoldsBeforeItShowsItsWord) {
    // Half unfolded: a 9.5-point plate centred on x = 30, no lettering.
    const PixelBuffer half = at4(Pose{.prop = Prop::sign(false, 0.5)});
    EXPECT_EQ(sample(half, scale, 25.1, 4.5), clear);
    EXPECT_EQ(sample(half, scale, 25.4, 4.5), rgba(palette::amber));
    EXPECT_EQ(sample(half, scale, 34.6, 4.5), rgba(palette::amber));
    EXPECT_EQ(sample(half, scale, 34.9, 4.5), clear);
    EXPECT_EQ(sample(half, scale, 30, 10), rgba(palette::lightGrey));  // the post
    // Black is the lettering colour of the false-flag sign, so a half-unfolded sign may not show a
    // single black pixel.
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x)
            ASSERT_NE(half.at(x, y), rgba(palette::black));

    // Almost unfolded still shows no text.
    const PixelBuffer almost = at4(Pose{.prop = Prop::sign(true, 0.99)});
    // White is the lettering colour of the true-flag sign; even at 0.99 unfolded, no white pixel
    // may appear anywhere.
    for (int y = 0; y < almost.height(); ++y)
        for (int x = 0; x < almost.width(); ++x)
            ASSERT_NE(almost.at(x, y), rgba(palette::white));

    // Unfolded: 19 points wide from 20.5; the word starts 2 points inside, cells of 1 point.
    const PixelBuffer full = at4(Pose{.prop = Prop::sign(true, 1)});
    // The plate spans 20.5 to 39.5. The word follows signText: 15 one-point columns from 22.5, so
    // "S" covers 22.5–25.5, the blank column 25.5–26.5, and "P" starts at column 12, at 34.5.
    EXPECT_EQ(sample(full, scale, 20.6, 4.5), rgba(palette::alertRed));
    EXPECT_EQ(sample(full, scale, 20.4, 4.5), clear);
    EXPECT_EQ(sample(full, scale, 39.4, 4.5), rgba(palette::alertRed));
    EXPECT_EQ(sample(full, scale, 22.4, 2.5), rgba(palette::alertRed));
    EXPECT_EQ(sample(full, scale, 22.6, 2.5), rgba(palette::white));     // "S", top row
    EXPECT_EQ(sample(full, scale, 25.6, 2.5), rgba(palette::alertRed));  // the gap after it
    EXPECT_EQ(sample(full, scale, 34.6, 6.5), rgba(palette::white));     // "P", bottom-left cell

    // The same layout with the false flag letters in black, so the top-left cell of its first
    // glyph is black.
    const PixelBuffer slow = at4(Pose{.prop = Prop::sign(false, 1)});
    EXPECT_EQ(sample(slow, scale, 22.6, 2.5), rgba(palette::black));
}

TEST(PoseRenderer, SignCornersAreCutByItsKind) {
    // The top row of the plate starts after the corner cut: 2 points for stop, 1 for slow.
    const PixelBuffer stop = at4(Pose{.prop = Prop::sign(true, 1)});
    // y 0.1 is the plate's top pixel row, where the corner cut leaves the leftmost points empty.
    EXPECT_EQ(sample(stop, scale, 22.4, 0.1), clear);
    EXPECT_EQ(sample(stop, scale, 22.6, 0.1), rgba(palette::alertRed));
    const PixelBuffer slow = at4(Pose{.prop = Prop::sign(false, 1)});
    EXPECT_EQ(sample(slow, scale, 21.4, 0.1), clear);
    EXPECT_EQ(sample(slow, scale, 21.6, 0.1), rgba(palette::amber));
}

TEST(PoseRenderer, BatteryFillsByLevel) {
    // restingBodyTop is the body top of a pose without lift; the fill is sampled 4 points below
    // it.
    const double t = restingBodyTop, middle = t + 4;
    const PixelBuffer full = at4(Pose{.prop = Prop::battery(6)});
    // The samples fit a fill that grows by 1.25 points a level: three levels end between 33.6 and
    // 33.9, and six reach past 37.4. The colour changes with the level: green at 6, yellow at 3,
    // red at 2, and no fill at 0.
    EXPECT_EQ(sample(full, scale, 30.1, middle), rgba(palette::green));
    EXPECT_EQ(sample(full, scale, 37.4, middle), rgba(palette::green));
    const PixelBuffer half = at4(Pose{.prop = Prop::battery(3)});
    EXPECT_EQ(sample(half, scale, 30.1, middle), rgba(palette::yellow));
    EXPECT_EQ(sample(half, scale, 33.6, middle), rgba(palette::yellow));
    EXPECT_EQ(sample(half, scale, 33.9, middle), clear);
    const PixelBuffer low = at4(Pose{.prop = Prop::battery(2)});
    EXPECT_EQ(sample(low, scale, 30.1, middle), rgba(palette::alertRed));
    const PixelBuffer empty = at4(Pose{.prop = Prop::battery(0)});
    EXPECT_EQ(sample(empty, scale, 30.1, middle), clear);
    // The white outline is drawn even when the level is 0.
    EXPECT_EQ(sample(empty, scale, 29, t + 1.5), rgba(palette::white));  // the outline
}

TEST(PoseRenderer, PhasesThatShowTheSamePicture) {
    struct Case {
        const char* what;
        Pose a, b;
    };
    const Case same[] = {
        {"an unknown page rests open", Pose{.prop = Prop::book(4)}, Pose{.prop = Prop::book(0)}},
        {"spark stages repeat every 4", Pose{.extra = Extra::spark(5)}, Pose{.extra = Extra::spark(1)}},
        {"notes cycle every 4", Pose{.extra = Extra::note(4)}, Pose{.extra = Extra::note(0)}},
        {"confetti has fallen off the canvas", Pose{.extra = Extra::confetti(15)}, Pose{}},
        {"candle flames repeat every 3 only through builders", Pose{.prop = Prop::candle(0)},
         Pose{.prop = Prop::candle(7)}},
    };
    // Each pair must rasterize to identical buffers, which fixes the phase values the renderer
    // folds together. Book page 4 draws as page 0, spark 5 as spark 1, note 4 as note 0, and
    // confetti 15 as no extra at all.
    for (const Case& c : same)
        EXPECT_EQ(at4(c.a), at4(c.b)) << c.what;

    const Case different[] = {
        {"a closed book", Pose{.prop = Prop::book(-1)}, Pose{.prop = Prop::book(0)}},
        {"a page turning", Pose{.prop = Prop::book(2)}, Pose{.prop = Prop::book(0)}},
        {"confetti still in view", Pose{.extra = Extra::confetti(14)}, Pose{}},
        {"pressing dips the hand", Pose{.arms = Arms::press(true)}, Pose{.arms = Arms::press(false)}},
    };
    // These pairs guard against folding too much. A closed book (−1) and page 2 must differ from
    // page 0, confetti 14 must still show a fleck, and press(true) must differ from press(false).
    for (const Case& c : different)
        EXPECT_NE(at4(c.a), at4(c.b)) << c.what;
}

TEST(PoseRenderer, ClosedBookCoversTheBodyFront) {
    const PixelBuffer closed = at4(Pose{.prop = Prop::book(-1)});
    // At y 23.6 the cover's right edge lies between 18.6 and 18.9 points; past it, the body colour
    // shows again.
    EXPECT_EQ(sample(closed, scale, 9, 17.6), rgba(palette::brown));
    EXPECT_EQ(sample(closed, scale, 18.6, 23.6), rgba(palette::brown));
    EXPECT_EQ(sample(closed, scale, 18.9, 23.6), rgba(palette::bodyOrange));
}

TEST(GridRenderer, DrawsEveryPaletteLetterAndLeavesEyesOpen) {
    const Grid grid{"XSE.LIPRWCDGHMYVNBQ"};
    // E cells are left transparent, and W draws white, so it reads back as "I". Q draws nothing at
    // all. Every other letter comes back as itself, and the row is padded with "." to 34 cells.
    EXPECT_EQ(cellsOf(*gridImage(grid))[0], "XS..LIPRICDGHMYVNB................");
}

TEST(GridRenderer, LaptopFrameComesOutCellForCell) {
    for (const Grid& frame : {laptopFrames[0], laptopFrames[10], laptopFrames[16]}) {
        std::vector<std::string> expected;
        for (int r = 0; r < gridRows; ++r) {
            std::string row = frame.row(r);
            // Eye cells E are cut out of the body and read back as ".", so the expected picture is
            // the grid with every E replaced.
            std::replace(row.begin(), row.end(), 'E', '.');
            expected.push_back(row);
        }
        EXPECT_EQ(cellsOf(*gridImage(frame)), expected);
    }
}

TEST(GridRenderer, CellsStayCrispAtDisplayScale) {
    // At scale 4 a 1.25-point cell is 5 pixels wide. The X cell covers pixels 0–4, pixel 5 starts
    // the empty cell, and the L cell starts at pixel 10. Row 0 of the grid covers pixel rows 0–4,
    // so pixel row 5 is already empty.
    const PixelBuffer pixels = rasterizeAtScale(*gridImage(Grid{"X.L"}), scale);
    EXPECT_EQ(pixels.at(4, 0), rgba(palette::bodyOrange));  // 1.25 points = 5 pixels
    EXPECT_EQ(pixels.at(5, 0), clear);
    EXPECT_EQ(pixels.at(10, 4), rgba(palette::lightGrey));
    EXPECT_EQ(pixels.at(10, 5), clear);
}

TEST(SpriteRenderer, TintsXAndColoursOtherLettersThroughThePalette) {
    const std::array<std::string_view, 2> sprite{"XI", "Q."};
    const auto draw = [&](std::optional<Color> tint) {
        PixelBuffer pixels(4, 4);
        Surface surface(pixels, {4, 4});
        drawSprite(surface, sprite, tint, 1, 1, 1);
        // The surface must report antialiasing off after the sprite is drawn.
        EXPECT_FALSE(surface.antialiasing());
        std::string cells;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                cells += testing::letterOf(pixels.at(x, y));
        return cells;
    };
    EXPECT_EQ(draw(palette::green),
              "...."
              ".gI."
              "...."
              "....");
    EXPECT_EQ(draw(std::nullopt),
              "...."
              ".XI."
              "...."
              "....");
}

TEST(SignText, WordsJoinGlyphsWithOneBlankColumn) {
    const std::array<std::string, 5> stop{
        "XXX.XXX.XXX.XXX",  //
        "X....X..X.X.X.X",  //
        "XXX..X..X.X.XXX",  //
        "..X..X..X.X.X..",  //
        "XXX..X..XXX.X..",  //
    };
    // Each glyph is 3 columns wide, and glyphs are joined by one "." column, so four letters give
    // 4 × 3 + 3 = 15 columns, with blanks at 3, 7 and 11.
    EXPECT_EQ(signText("STOP"), stop);
    for (const std::string& row : signText("SLOW")) {
        ASSERT_EQ(row.size(), 15u);
        EXPECT_EQ(row[3], '.');
        EXPECT_EQ(row[7], '.');
        EXPECT_EQ(row[11], '.');
    }
    EXPECT_EQ(signText("SLOW")[4], "XXX.XXX.XXX.X.X");
}

}  // namespace
}  // namespace zibble

namespace zibble {
namespace {

TEST(DrawImage, ClearsOfTheDrawnImageDoNotReachWhatLiesBelow) {
    const ImageRef pose = poseImage(Pose{});
    const PixelBuffer alone = rasterizeAtScale(*pose, 4);

    // 170 × 115 pixels is the 34 × 23-cell canvas (42.5 × 28.75 points) at 4 pixels a point, the
    // same size rasterizeAtScale produces at that scale.
    PixelBuffer blank(170, 115);
    Surface onBlank(blank, canvasSize);
    onBlank.setAntialiasing(false);
    onBlank.drawImage(*pose);
    // On a blank buffer, drawing the image must give exactly the stand-alone rasterization.
    EXPECT_EQ(blank, alone);
    EXPECT_FALSE(onBlank.antialiasing());  // the image's own pass leaves the caller's state alone

    // On a buffer already painted blue, the transparent eye holes must leave the blue as it is
    // instead of clearing it, while the body covers it.
    PixelBuffer painted(170, 115);
    painted.fill(palette::blue.toRgba());
    Surface onPainted(painted, canvasSize);
    onPainted.drawImage(*pose);
    EXPECT_EQ(testing::sample(painted, 4, 8, 14), palette::blue.toRgba());  // through the eye hole
    EXPECT_EQ(testing::sample(painted, 4, 6, 14), palette::bodyOrange.toRgba());
}

}  // namespace
}  // namespace zibble
