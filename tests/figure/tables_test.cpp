/*
 * Tests the value types and fixed tables behind the figure: Pose and Look equality and hashing,
 * Grid bounds handling, arm cell lists, the palette, the sign font, confetti flecks, sprites, and
 * the laptop frames and their sequence. Most checks compare table entries with literal values, so
 * a change to a table means changing the numbers here. The hashing tests put values that must
 * differ into unordered sets and require every one of them to stay separate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <unordered_set>

#include "figure/palette.h"
#include "figure/pose.h"
#include "figure/tables.h"

namespace zibble {
namespace {

TEST(Pose, NeutralPoseIsTheDefault) {
    constexpr Pose neutral{};
    // These run at compile time, so a default Pose must stay constexpr-constructible and
    // comparable in a constant expression.
    static_assert(neutral.arms == Arms::down && neutral.eyes == Eyes::open);
    static_assert(neutral.prop == Prop::none && neutral.extra == Extra::none);
    static_assert(!neutral.hardHat && !neutral.glasses && !neutral.yawn);
    static_assert(neutral.lift == 0 && neutral.step == 0 && neutral.lookX == 0 && neutral.lookY == 0);
    // All eleven fields in order.
    const Pose full{2, Arms::up, Eyes::happy, 0.9, -0.6, Prop::book(1), Extra::spark(2), true, true, true, 3};
    EXPECT_EQ(full, (Pose{.lift = 2,
                          .arms = Arms::up,
                          .eyes = Eyes::happy,
                          .lookX = 0.9,
                          .lookY = -0.6,
                          .prop = Prop::book(1),
                          .extra = Extra::spark(2),
                          .hardHat = true,
                          .glasses = true,
                          .yawn = true,
                          .step = 3}));
}

TEST(Pose, EqualityAndHashingFollowEveryPayload) {
    const std::hash<Pose> hash;
    EXPECT_EQ(Pose{}, Pose{});
    // Two poses built from the same payload must hash alike, which the set below does not check on
    // its own.
    EXPECT_EQ(hash(Pose{.prop = Prop::sign(true, 0.5)}), hash(Pose{.prop = Prop::sign(true, 0.5)}));
    const Pose different[] = {
        Pose{},
        Pose{.arms = Arms::press(true)},
        Pose{.arms = Arms::press(false)},
        Pose{.prop = Prop::sign(true, 0.5)},
        Pose{.prop = Prop::sign(true, 1)},
        Pose{.prop = Prop::sign(false, 1)},
        Pose{.prop = Prop::button(true, false)},
        Pose{.prop = Prop::button(false, true)},
        Pose{.prop = Prop::battery(3)},
        Pose{.prop = Prop::candle(3)},
        Pose{.extra = Extra::z(1)},
        Pose{.extra = Extra::note(1)},
        Pose{.extra = Extra::poof},
        Pose{.step = 1},
    };
    // The set keeps all 14 entries only if == tells every pair apart, including the flags and
    // numbers inside press, sign, button, battery, candle, z and note.
    std::unordered_set<Pose> set(std::begin(different), std::end(different));
    EXPECT_EQ(set.size(), std::size(different));
}

TEST(Look, EqualLooksHashAlike) {
    const std::hash<Look> hash;
    EXPECT_TRUE(Look{}.neutral());
    EXPECT_EQ((Look{Hat::party, true, 2}), (Look{Hat::party, true, 2}));
    EXPECT_EQ(hash(Look{Hat::party, true, 2}), hash(Look{Hat::party, true, 2}));
    const Look looks[] = {Look{},
                          Look{Hat::party, false, 0},
                          Look{Hat::nightcap, false, 0},
                          Look{std::nullopt, true, 0},
                          Look{std::nullopt, false, 1},
                          Look{std::nullopt, false, 3},
                          Look{Hat::party, true, 3}};
    std::unordered_set<Look> set(std::begin(looks), std::end(looks));
    EXPECT_EQ(set.size(), std::size(looks));
    // Any non-default field makes a Look non-neutral; here it is the third field.
    EXPECT_FALSE((Look{std::nullopt, false, 1}.neutral()));
    EXPECT_EQ((MonthDay{2, 29}), (MonthDay{2, 29}));
    EXPECT_NE((MonthDay{2, 29}), (MonthDay{3, 29}));
}

TEST(Grid, ReadsShortRowsAsBlankAndIgnoresCellsOutside) {
    // The third row is 40 letters and is kept only up to column 33.
    Grid grid{"XS", "", std::string_view(std::string(40, 'L'))};
    EXPECT_EQ(grid.row(0), "XS" + std::string(32, '.'));
    EXPECT_EQ(grid.row(1), std::string(34, '.'));
    EXPECT_EQ(grid.row(2), std::string(34, 'L'));
    EXPECT_EQ(grid.row(22), std::string(34, '.'));
    // Reading outside rows 0–22 or columns 0–33 gives "." instead of failing.
    EXPECT_EQ(grid.at(-1, 0), '.');
    EXPECT_EQ(grid.at(0, 34), '.');
    const Grid before = grid;
    // Writes outside the grid are dropped and leave it equal to the copy taken before.
    grid.set(23, 0, 'X');
    grid.set(0, -1, 'X');
    EXPECT_EQ(grid, before);
    grid.set(22, 33, 'E');
    EXPECT_EQ(grid.at(22, 33), 'E');
    // A single changed cell must change the hash.
    EXPECT_NE(std::hash<Grid>{}(grid), std::hash<Grid>{}(before));
}

TEST(ArmCells, PosturesPlaceTheirCells) {
    EXPECT_TRUE(armCells(Arms::tucked).list().empty());
    EXPECT_EQ(armCells(Arms::down).list().size(), 8u);
    EXPECT_EQ(armCells(Arms::shrug).list().size(), 6u);

    const ArmCells pressingCells = armCells(Arms::press(true)), straightCells = armCells(Arms::press(false));
    const auto pressing = pressingCells.list(), straight = straightCells.list();
    ASSERT_EQ(pressing.size(), straight.size());
    // The same left arm and shoulder; only the last three cells of the right arm dip.
    EXPECT_TRUE(std::equal(pressing.begin(), pressing.end() - 3, straight.begin()));
    for (std::size_t i = pressing.size() - 3; i < pressing.size(); ++i)
        EXPECT_NE(pressing[i], straight[i]) << i;

    const ArmCells waveOutCells = armCells(Arms::waveOut);
    const auto waveOut = waveOutCells.list();
    // waveOut is the four left-arm cells at the side, followed by the cells of the right arm's
    // outward diagonal.
    EXPECT_TRUE(std::equal(waveOut.begin(), waveOut.begin() + 4, arm::leftAtSide.begin()));
    EXPECT_TRUE(std::equal(waveOut.begin() + 4, waveOut.end(), arm::rightOutDiagonal.begin()));
}

TEST(Palette, OnlyListedLettersHaveColours) {
    // Neither E nor "." has a colour, which is why eye cells and empty cells render transparent.
    for (char letter : std::string_view(".E Zaxq0#"))
        EXPECT_FALSE(paletteColor(letter)) << letter;
    for (char letter : std::string_view("XSLIPRWCDGHMYVNB"))
        EXPECT_TRUE(paletteColor(letter)) << letter;
    EXPECT_EQ(paletteColor('X')->toRgba(), (Rgba{217, 119, 87, 255}));
    EXPECT_EQ(paletteColor('S')->toRgba(), (Rgba{180, 96, 68, 255}));
    // W is white under a second letter, which is why letterOf and the grid renderer read it back
    // as I.
    EXPECT_EQ(paletteColor('I'), paletteColor('W'));
    EXPECT_EQ(*paletteColor('H'), palette::grey(0.28));
}

TEST(SignFont, HoldsExactlyTheSignsLetters) {
    for (char letter : std::string_view("STOPLW"))
        EXPECT_NE(signGlyph(letter), nullptr) << letter;
    for (char letter : std::string_view("AQs ."))
        EXPECT_EQ(signGlyph(letter), nullptr) << letter;
    // Every glyph row is 3 columns wide, which signText relies on for its 15-column words.
    for (const SignGlyph& glyph : signFont)
        for (std::string_view row : glyph.rows)
            EXPECT_EQ(row.size(), 3u) << glyph.letter;
}

TEST(Confetti, FlecksRestOnTheirTable) {
    EXPECT_EQ(confettiFlecks[0].x, 0);
    EXPECT_EQ(confettiFlecks[0].y, -8);
    EXPECT_EQ(confettiFlecks[1].x, 23);
    EXPECT_EQ(confettiFlecks[1].y, -1);
    EXPECT_EQ(confettiFlecks[17].x, 22);
    EXPECT_EQ(confettiFlecks[17].y, 3);
    EXPECT_EQ(confettiFlecks[4].color, palette::systemPink);
    EXPECT_EQ(confettiFlecks[11].color, palette::white);
    EXPECT_EQ(confettiFlecks[12].color, palette::bodyOrange);
    // Fleck 0 is the highest, so by phase 15 all have left the canvas.
    for (const Fleck& fleck : confettiFlecks)
        EXPECT_GE(fleck.y, confettiFlecks[0].y);
}

TEST(Sprites, RowsOfASpriteAreEquallyWide) {
    const std::vector<SpriteRows> sprites{
        zSprite,        bangSprite,     alertSprite,    questionSprite, noteSprite,        sparkFrames[0],
        sparkFrames[1], sparkFrames[2], sparkFrames[3], batterySprite,  sweatSprite,       puffSprite,
        boxArrowSprite, partyHatSprite, nightcapSprite, popcornSprite,  miniWalkFrames[0], miniWalkFrames[1]};
    for (SpriteRows sprite : sprites)
        for (std::string_view row : sprite)
            EXPECT_EQ(row.size(), sprite[0].size()) << sprite[0];
    EXPECT_EQ(partyHatSprite.size(), 6u);
    // The nightcap's four rows are the four rows the scene test expects above the lying figure's
    // head.
    EXPECT_EQ(nightcapSprite.size(), 4u);
}

TEST(LaptopFrames, UseOnlyTheFiguresLetters) {
    for (const Grid& frame : laptopFrames)
        for (const auto& row : frame.cells)
            for (char letter : row)
                EXPECT_NE(std::string_view(".XSLE").find(letter), std::string_view::npos) << letter;
}

TEST(LaptopFrames, FrontAndSideViewsAreWhereTheScenesExpectThem) {
    // Frame 0: the figure facing the viewer, legs on the bottom row.
    const Grid& front = laptopFrames[0];
    EXPECT_EQ(front.row(7), "....XXXXXXXXXXXXXXXX..............");
    EXPECT_EQ(front.row(9), "....XXEEXXXXXXXXEEXX..............");
    EXPECT_EQ(front.row(22), "....XX..XX....XX..XX..............");
    // Frame 10: side-on, body in rows 9–19 (shade in columns 6–9, orange in 10–21), 2 × 2 eyes at rows 12–13
    // and columns 12–13 and 20–21, legs in rows 20–22.
    const Grid& side = laptopFrames[10];
    for (int r = 0; r < 9; ++r)
        EXPECT_EQ(side.row(r), std::string(34, '.')) << r;
    for (int r = 9; r <= 19; ++r) {
        for (int c = 6; c <= 9; ++c)
            EXPECT_EQ(side.at(r, c), 'S') << r << "," << c;
        for (int c = 10; c <= 21; ++c) {
            const bool eye = (r == 12 || r == 13) && (c == 12 || c == 13 || c == 20 || c == 21);
            EXPECT_EQ(side.at(r, c), eye ? 'E' : 'X') << r << "," << c;
        }
    }
    EXPECT_EQ(side.row(22), ".....SS..XX....XX..XX.............");
}

TEST(LaptopSequence, CutPointsAndLength) {
    // Returns the index of the first step showing frame; a frame that never shows gives the
    // sequence length.
    const auto firstShowing = [](int frame) {
        return std::find_if(laptopSequence.begin(), laptopSequence.end(),
                            [frame](LaptopStep s) { return s.frame == frame; }) -
               laptopSequence.begin();
    };
    EXPECT_EQ(firstShowing(10), 12);
    EXPECT_EQ(firstShowing(13), 28);
    const int ticks = std::accumulate(laptopSequence.begin(), laptopSequence.end(), 0,
                                      [](int sum, LaptopStep s) { return sum + s.ticks; });
    EXPECT_EQ(ticks, 43);
    const int startTicks = std::accumulate(laptopSequence.begin(), laptopSequence.begin() + 12, 0,
                                           [](int sum, LaptopStep s) { return sum + s.ticks; });
    // The 12 steps before side view frame 10 first shows take 17 of the 43 ticks.
    EXPECT_EQ(startTicks, 17);
    EXPECT_EQ(laptopSequence.back(), (LaptopStep{0, 2}));
    // Each of frames 0–19 must first appear before step 36.
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_LT(firstShowing(frame), 36) << frame;
}

}  // namespace
}  // namespace zibble
