/*
 * Tests the grid-built scenes: the operations that build them (layering, stamping, shifting,
 * blinking, lines, sparkles, clouds), the fixed base pictures, the boom and surf scenes, and the
 * frame lists of the animations. gridOf recovers the Grid a frame was drawn from by casting its
 * image to GridImage, so most checks compare grids cell by cell, often as sets from cellsWith.
 * watchLoop and boomLoop take their random choices from a ScriptedRandom, whose queued ints
 * successive calls use in turn.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "fake_random.h"
#include "figure/grid_ops.h"
#include "figure/look.h"
#include "figure/render.h"
#include "figure/scenes.h"
#include "pixel_picture.h"

namespace zibble {
namespace {

using Cells = std::set<std::pair<int, int>>;

// The cells of g that hold letter.
Cells cellsWith(const Grid& g, char letter) {
    // An ordered set of (row, column) pairs, so that expectations can be written as set literals
    // whatever the scan order.
    Cells cells;
    for (int r = 0; r < gridRows; ++r)
        for (int c = 0; c < gridColumns; ++c)
            if (g.at(r, c) == letter) cells.insert({r, c});
    return cells;
}

// The grid a scene frame was drawn from.
const Grid& gridOf(const Frame& frame) {
    // A frame whose image is not a GridImage fails through EXPECT_NE. The function then returns a
    // static empty Grid, so the caller gets a reference that stays valid and can go on.
    const auto* image = dynamic_cast<const GridImage*>(frame.image.get());
    EXPECT_NE(image, nullptr);
    static const Grid none;
    return image ? image->grid() : none;
}

// --- Grid operations -----------------------------------------------------------------------------------

TEST(GridOps, LayerLetsEveryDrawnCellCoverWhatLiesBelowEyesIncluded) {
    // The body X fills columns 0–3, the eye E at column 1 is layered over it, and a "." at column
    // 3 must not erase the X below.
    Grid body, eye, dot;
    fillCells(body, 0, 0, 0, 3, 'X');
    eye.set(0, 1, 'E');
    dot.set(0, 3, '.');  // "." never covers
    const Grid g = layer({body, eye, dot});
    EXPECT_EQ(g.row(0).substr(0, 5), "XEXX.");
}

TEST(GridOps, StampDropsCellsPastTheBottomAndRightEdges) {
    const std::array<std::string_view, 2> sprite{"AB", "C."};
    // Stamped at row 22, column 33: A lands on the last cell, B would be column 34 and C row 23,
    // so both are dropped.
    const Grid g = stamp(Grid{}, sprite, 22, 33);
    EXPECT_EQ(cellsWith(g, 'A'), (Cells{{22, 33}}));
    EXPECT_TRUE(cellsWith(g, 'B').empty());
    EXPECT_TRUE(cellsWith(g, 'C').empty());
    EXPECT_EQ(g.at(22, 32), '.');  // a "." of the sprite leaves the cell alone
}

TEST(GridOps, ShiftUpBlanksTheBottomRows) {
    Grid g;
    fillCells(g, 20, 22, 0, 33, 'X');
    EXPECT_EQ(shiftUp(g, 0), g);
    // Rows 20–22 move up to 18–20, and the two rows left at the bottom are blanked.
    const Grid up = shiftUp(g, 2);
    EXPECT_EQ(up.row(18), std::string(34, 'X'));
    EXPECT_EQ(up.row(20), std::string(34, 'X'));
    EXPECT_EQ(up.row(21), std::string(34, '.'));
    EXPECT_EQ(up.row(22), std::string(34, '.'));
    // Shifting by all 23 rows leaves an empty grid.
    EXPECT_EQ(shiftUp(g, 23), Grid{});
}

TEST(GridOps, BlinkClosesTwoRowEyesToTheirBottomRow) {
    Grid g;
    fillCells(g, 4, 6, 0, 5, 'X');
    fillCells(g, 4, 5, 1, 2, 'E');  // a two-row eye
    g.set(6, 4, 'E');               // a one-row slit stays
    g.set(22, 7, 'E');              // the bottom row never changes
    g.set(21, 8, 'E');
    g.set(22, 8, 'E');
    // Each eye two rows tall keeps only its bottom row, and its upper row becomes X. At (21, 8)
    // the closed cell is X even though the body fill covers only rows 4–6, so the colour does not
    // depend on the surrounding cells.
    const Grid blinked = blinkGrid(g);
    EXPECT_EQ(cellsWith(blinked, 'E'), (Cells{{5, 1}, {5, 2}, {6, 4}, {22, 7}, {22, 8}}));
    EXPECT_EQ(blinked.at(4, 1), 'X');
    EXPECT_EQ(blinked.at(21, 8), 'X');
    EXPECT_EQ(blinkGrid(chairGrid()), chairGrid());  // no eyes: unchanged
}

TEST(GridOps, DrawLineRoundsHalvesAwayFromZeroAndSkipsCellsOutside) {
    struct Case {
        const char* what;
        int r0, c0, r1, c1;
        Cells cells;
    };
    // The expected cells fit a line that takes one cell per step along the longer span and rounds
    // the other coordinate half away from zero. In the M14 pole (8 columns, 2 rows), column 24
    // sits at row 15.5, which rounds to 16. In the M4 pole the longer span is the rows, so rows 15
    // and 14 both round to column 23. Cells past row 22 or column 33 are dropped, not clamped.
    const Case cases[] = {
        {"M14 pole",
         16,
         22,
         14,
         30,
         {{16, 22}, {16, 23}, {16, 24}, {15, 25}, {15, 26}, {15, 27}, {15, 28}, {14, 29}, {14, 30}}},
        {"M4 pole",
         16,
         22,
         4,
         30,
         {{16, 22},
          {15, 23},
          {14, 23},
          {13, 24},
          {12, 25},
          {11, 25},
          {10, 26},
          {9, 27},
          {8, 27},
          {7, 28},
          {6, 29},
          {5, 29},
          {4, 30}}},
        {"a single cell", 3, 3, 3, 3, {{3, 3}}},
        {"leaving the grid", 21, 31, 24, 34, {{21, 31}, {22, 32}}},
        {"leftwards", 0, 2, 1, 0, {{0, 2}, {1, 1}, {1, 0}}},  // row 0.5 rounds to 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellsWith(drawLine(Grid{}, c.r0, c.c0, c.r1, c.c1, 'L'), 'L'), c.cells) << c.what;
}

TEST(GridOps, SparklesStampAPuffAtEachCell) {
    const std::array<GridCell, 2> cells{{{0, 0}, {21, 32}}};
    // Each puff is a plus filling the middle of a 3 × 3 box whose top-left corner is the given
    // cell. The puff at (21, 32) loses its right and bottom arms past the grid edges.
    EXPECT_EQ(cellsWith(sparkles(cells), 'I'),
              (Cells{{0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {21, 33}, {22, 32}, {22, 33}}));
}

TEST(GridOps, CloudRimIsInsideAndUpperLeftCatchesTheLight) {
    const Grid small = cloudGrid(false);
    // The disc (9, 8, 3) is read here as row 9, column 8, radius 3. Row 6 lies on the rim and is
    // drawn, and row 5 lies beyond it.
    EXPECT_EQ(small.at(6, 8), 'G');   // on the rim of (9, 8, 3), straight above the centre
    EXPECT_EQ(small.at(7, 7), 'I');   // up and left of the centre
    EXPECT_EQ(small.at(9, 8), 'G');   // the centre
    EXPECT_EQ(small.at(5, 8), '.');   // just outside
    EXPECT_EQ(small.at(0, 33), '.');  // far away
    // The big cloud covers more.
    EXPECT_GT(cellsWith(cloudGrid(true), 'G').size(), cellsWith(small, 'G').size());
}

// --- Base pictures and scenes --------------------------------------------------------------------------

TEST(BasePictures, SideViewIsTheTypingFigureWithoutItsLaptop) {
    const Grid& side = sideGrid();
    EXPECT_TRUE(cellsWith(side, 'L').empty());
    for (int r = 0; r < gridRows; ++r)
        for (int c = 22; c < gridColumns; ++c)
            ASSERT_EQ(side.at(r, c), '.') << r << "," << c;
    // The same 2 × 2 eyes and shaded row 9 as laptop frame 10 in the table tests, with every cell
    // from column 22 on left empty and no L cell anywhere.
    EXPECT_EQ(cellsWith(side, 'E'),
              (Cells{{12, 12}, {12, 13}, {13, 12}, {13, 13}, {12, 20}, {12, 21}, {13, 20}, {13, 21}}));
    EXPECT_EQ(side.row(9), "......SSSSXXXXXXXXXXXX............");
}

TEST(BasePictures, ChairLegBehindTheFigureIsHiddenTheFrontOneShows) {
    for (int r = 20; r <= 22; ++r)
        EXPECT_EQ(chairGrid().at(r, 3), '.');
    // frontGrid is layered over chairGrid, so the figure covers the chair where both draw, and the
    // chair's front leg at column 23 stays visible.
    const Grid g = layer({chairGrid(), frontGrid()});
    for (int r = 20; r <= 22; ++r) {
        EXPECT_EQ(g.at(r, 4), 'X') << r;   // the figure's leg
        EXPECT_EQ(g.at(r, 23), 'D') << r;  // the chair's front leg
    }
}

TEST(BoomScene, MarksPastTheRightEdgeAreSkipped) {
    // Sway 1 moves the microphone one column right. Its head and the sound marks around it then
    // reach the right edge, and any mark that would land in column 34 is dropped.
    const Grid g = boomScene({.micRow = 4, .sway = 1, .sound = 2});
    EXPECT_EQ(g.at(7, 32), 'I');  // above the microphone's right
    EXPECT_EQ(g.at(9, 30), 'I');  // bottom left; the bottom right would be column 34
    EXPECT_EQ(g.at(4, 30), 'G');  // the microphone head, one column right and cut at the edge
    EXPECT_EQ(g.at(4, 33), 'I');
    EXPECT_EQ(g.at(16, 22), 'X');  // the hand over the pole's foot
}

TEST(BoomScene, HeadphonesAndPoleHeights) {
    const Grid low = boomScene({.micRow = 14});
    EXPECT_EQ(low.at(15, 27), 'L');  // the low pole
    EXPECT_EQ(low.at(14, 29), 'G');  // under the microphone head
    const Grid dressed = boomScene({.micRow = 4, .headphones = true});
    // The headphone band fills columns 9–19 of row 8.
    EXPECT_EQ(dressed.row(8).substr(9, 11), std::string(11, 'H'));
    EXPECT_EQ(dressed.at(13, 7), 'H');
    EXPECT_EQ(dressed.at(8, 27), 'L');  // the raised pole
}

TEST(Surf, WaterCrestsAndTheirScroll) {
    const Grid water = waterGrid(0);
    // Cells are split by row because V also fills all of row 22, and row 20 is the row where the
    // crests and their highlights alternate.
    Cells row20V, row20I, row21I;
    for (auto [r, c] : cellsWith(water, 'V'))
        if (r == 20) row20V.insert({r, c});
    for (auto [r, c] : cellsWith(water, 'I'))
        (r == 20 ? row20I : row21I).insert({r, c});
    EXPECT_EQ(row20V, (Cells{{20, 6}, {20, 14}, {20, 22}, {20, 30}}));
    EXPECT_EQ(row20I, (Cells{{20, 7}, {20, 15}, {20, 23}, {20, 31}}));
    EXPECT_EQ(row21I, (Cells{{21, 0}, {21, 8}, {21, 16}, {21, 24}, {21, 32}}));
    EXPECT_EQ(water.row(22), std::string(34, 'V'));
    EXPECT_EQ(waterGrid(1).at(20, 5), 'V');  // one column left
    EXPECT_EQ(waterGrid(8), water);          // a whole period
}

TEST(Surf, RiderAndBoardRiseTogether) {
    // The second argument raises board and rider together by one row. The board row moves from 19
    // to 18, and the front arm moves from row 11 to row 10 in the same column.
    const Grid low = surfScene(0, 0), high = surfScene(0, 1);
    EXPECT_EQ(low.row(19).substr(4, 22), "YYYYYYYYYRRYYYYYYYYYYY");
    EXPECT_EQ(high.row(18).substr(4, 22), "YYYYYYYYYRRYYYYYYYYYYY");
    EXPECT_EQ(low.at(11, 24), 'X');  // the front arm
    EXPECT_EQ(high.at(10, 24), 'X');
}

// --- Animations ----------------------------------------------------------------------------------------

TEST(SceneAnimations, BedCallLoopKicksTalksAndBlinks) {
    const FrameList& loop = bedCallLoop();
    ASSERT_EQ(loop.size(), 16u);
    // dots[n] is how many of the three talk dots in row 8, at columns 28, 30 and 32, frame n
    // shows. None show for four frames, then the count runs 1, 2, 3 twice, then none again.
    const std::array<int, 16> dots{0, 0, 0, 0, 1, 2, 3, 1, 2, 3, 0, 0, 0, 0, 0, 0};
    for (std::size_t n = 0; n < loop.size(); ++n) {
        const Grid& g = gridOf(loop.frames[n]);
        int shown = 0;
        for (int c : {28, 30, 32})
            shown += g.at(8, c) == 'I';
        EXPECT_EQ(shown, dots[n]) << "frame " << n;
        EXPECT_EQ(g.at(14, 19) == 'E', n != 9) << "frame " << n;  // slit eyes only in frame 9
        // The front leg (orange) switches between segment A, ending at column 8, and B, ending at column 4.
        EXPECT_EQ(g.at(n % 2 == 0 ? 9 : 12, n % 2 == 0 ? 8 : 4), 'X') << "frame " << n;
    }
}

TEST(SceneAnimations, StopsEndWhereTheFigureStands) {
    for (const FrameList* stop : {&boomStop(), &surfingStop(), &bedStop()}) {
        // Each stop ends on the standing front picture, shown for 0.15 seconds.
        EXPECT_EQ(gridOf(stop->frames.back()), frontGrid()) << stop->name;
        EXPECT_DOUBLE_EQ(stop->frames.back().secs, 0.15) << stop->name;
    }
    // The chair stop ends on the same picture with the chairPuffs sparkles under it; frontGrid
    // comes last in layer, so the figure covers any puff cell it overlaps.
    EXPECT_EQ(gridOf(chairStop().frames.back()), layer({sparkles(chairPuffs), frontGrid()}));
}

TEST(SceneAnimations, ReplayShowsTheSameImagesAndRepeatedPicturesShareOne) {
    // Frame images are compared as handles, so equality means both calls gave the same image
    // object, not just equal pixels.
    EXPECT_EQ(chairStart().frames[3].image, chairStart().frames[3].image);
    EXPECT_EQ(&channelChange(), &channelChange());
    // H opens and closes the channel change.
    EXPECT_EQ(channelChange().frames.front().image, channelChange().frames.back().image);
}

TEST(SceneAnimations, NightcapLandsOnTheLyingFiguresHead) {
    const Look nightcap{Hat::nightcap, false, 0};
    const Frame& frame = bedCallLoop().frames[0];
    const std::vector<std::string> cells = testing::cellsOf(*applyLook(frame.image, nightcap));
    // The lying figure's head starts at row 12, column 18: the cap takes the four rows above it.
    EXPECT_EQ(cells[8].substr(19, 8), "..NNN...");
    EXPECT_EQ(cells[11].substr(19, 8), "IIIIII..");  // its white brim
}

TEST(WatchLoop, HoldsForTheDrawnTimeThenMunchesWithTheSharedFrames) {
    ScriptedRandom random;
    // The first call consumes 1 and does not blink; the second consumes 0 and blinks.
    random.ints = {1, 0};  // no blink, then a blink
    // Both bounds are 1.5, so the drawn hold time can only be 1.5.
    const FrameList plain = watchLoop(1.5, 1.5, random);
    const FrameList blinking = watchLoop(2, 6, random);
    // A blink adds two frames, the blinked grid and a 1-second frame after it, so the munch frames
    // start at index 1 without a blink and at index 3 with one.
    ASSERT_EQ(plain.size(), 8u);
    ASSERT_EQ(blinking.size(), 10u);
    EXPECT_EQ(plain.frames[0].secs, 1.5);
    EXPECT_GE(blinking.frames[0].secs, 2.0);
    EXPECT_LE(blinking.frames[0].secs, 6.0);
    EXPECT_EQ(gridOf(plain.frames[0]), chairScene({.popcorn = true, .hand = Hand::holding}));
    EXPECT_EQ(gridOf(blinking.frames[1]), blinkGrid(gridOf(blinking.frames[0])));
    EXPECT_DOUBLE_EQ(blinking.frames[2].secs, 1.0);
    for (std::size_t i = 0; i < 6; ++i) {
        // The munch frames must be the very image objects of munchSequence, shared rather than
        // drawn again.
        EXPECT_EQ(plain.frames[1 + i].image, munchSequence().frames[i].image);
        EXPECT_EQ(blinking.frames[3 + i].image, munchSequence().frames[i].image);
    }
    EXPECT_DOUBLE_EQ(plain.frames.back().secs, 0.1);
    EXPECT_NE(plain.frames[0].image, blinking.frames[0].image);  // each call draws its own
}

TEST(BoomLoop, SwaysOnFramesFourAndNineAndMayBlink) {
    ScriptedRandom random;
    // As in the watch test, the first call gets 1 and holds steady, and the second gets 0 and adds
    // one blink frame, 0.1 seconds more in total.
    random.ints = {1, 0};
    const FrameList steady = boomLoop(random);
    const FrameList blinking = boomLoop(random);
    ASSERT_EQ(steady.size(), 11u);
    ASSERT_EQ(blinking.size(), 12u);
    EXPECT_NEAR(steady.totalSeconds(), 1.7, 1e-9);
    EXPECT_NEAR(blinking.totalSeconds(), 1.8, 1e-9);
    for (int i = 0; i < 10; ++i) {
        // Over the first ten frames, sound cycles 0, 1, 2, and sway is 1 only on frames 4 and 9.
        const int sway = (i == 4 || i == 9) ? 1 : 0;
        EXPECT_EQ(gridOf(steady.frames[static_cast<std::size_t>(i)]),
                  boomScene({.micRow = 4, .sway = sway, .headphones = true, .sound = i % 3}))
            << "frame " << i;
    }
    EXPECT_EQ(gridOf(blinking.frames[10]), boomScene({.micRow = 4, .headphones = true, .blink = true}));
    EXPECT_DOUBLE_EQ(steady.frames.back().secs, 0.2);
}

}  // namespace
}  // namespace zibble
