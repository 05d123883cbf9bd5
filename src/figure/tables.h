#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "figure/palette.h"
#include "figure/pose.h"

// Fixed pixel tables of the figure: arm cells, sprites, the sign font, confetti flecks, and the laptop frames
// with the order they play in. All constant, built at compile time.

namespace zibble {

// --- Arm cells ------------------------------------------------------------------------------------------

// A figure-grid cell relative to (0, body top): it covers x = 2.5·column … + 2.5, y = top + 2.5·row … + 2.5.
// Rows may be fractional. The body takes columns 2 to 8 and rows 0 to 5.
struct ArmCell {
    double column;
    double row;
    friend constexpr bool operator==(ArmCell, ArmCell) = default;
};

namespace arm {
inline constexpr std::array<ArmCell, 4> leftAtSide{{{0, 3}, {1, 3}, {0, 4}, {1, 4}}};
inline constexpr std::array<ArmCell, 4> rightAtSide{{{9, 3}, {10, 3}, {9, 4}, {10, 4}}};
inline constexpr std::array<ArmCell, 4> leftRaised{{{0, 0}, {0, 1}, {0, 2}, {1, 2}}};
inline constexpr std::array<ArmCell, 4> rightRaised{{{10, 0}, {10, 1}, {10, 2}, {9, 2}}};
inline constexpr std::array<ArmCell, 4> rightOutDiagonal{{{9, 2}, {10, 2}, {11, 1}, {11, 0}}};
inline constexpr std::array<ArmCell, 4> rightStraightOut{{{9, 3}, {10, 3}, {11, 3}, {12, 3}}};
inline constexpr std::array<ArmCell, 4> rightPressing{{{9, 3}, {10, 3.25}, {11, 3.5}, {12, 3.5}}};
inline constexpr std::array<ArmCell, 3> leftShrug{{{1, 3}, {0, 3}, {0, 2}}};
inline constexpr std::array<ArmCell, 3> rightShrug{{{9, 3}, {10, 3}, {10, 2}}};
}  // namespace arm

// The cells of both arms, left list then right list; at most 8. Keep the value while using its list.
struct ArmCells {
    std::array<ArmCell, 8> cells{};
    std::size_t count = 0;

    constexpr std::span<const ArmCell> list() const { return {cells.data(), count}; }
};

constexpr ArmCells joinArms(std::span<const ArmCell> left, std::span<const ArmCell> right) {
    ArmCells joined;
    for (ArmCell c : left)
        joined.cells[joined.count++] = c;
    for (ArmCell c : right)
        joined.cells[joined.count++] = c;
    return joined;
}

constexpr ArmCells armCells(Arms arms) {
    using K = Arms::Kind;
    switch (arms.kind) {
        case K::press:
            return joinArms(arm::leftAtSide, arms.pressing ? arm::rightPressing : arm::rightStraightOut);
        case K::down:
            return joinArms(arm::leftAtSide, arm::rightAtSide);
        case K::up:
            return joinArms(arm::leftRaised, arm::rightRaised);
        case K::waveUp:
            return joinArms(arm::leftAtSide, arm::rightRaised);
        case K::waveOut:
            return joinArms(arm::leftAtSide, arm::rightOutDiagonal);
        case K::shrug:
            return joinArms(arm::leftShrug, arm::rightShrug);
        case K::tucked:
            return {};
    }
    return {};
}

// --- Sprites --------------------------------------------------------------------------------------------

// Rows of letters, top to bottom. "X" takes the caller's tint; other letters go through the palette.
using SpriteRows = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 4> zSprite{"XXXX", "..X.", ".X..", "XXXX"};
inline constexpr std::array<std::string_view, 5> bangSprite{"X", "X", "X", ".", "X"};        // thin "!"
inline constexpr std::array<std::string_view, 5> alertSprite{"XX", "XX", "XX", "..", "XX"};  // bold "!"
inline constexpr std::array<std::string_view, 5> questionSprite{"XXX", "..X", ".X.", "...", ".X."};
inline constexpr std::array<std::string_view, 4> noteSprite{"..XX", "..X.", "XXX.", "XX.."};
inline constexpr std::array<std::array<std::string_view, 5>, 4> sparkFrames{{
    {".....", ".....", "..X..", ".....", "....."},
    {".....", "..X..", ".XXX.", "..X..", "....."},
    {"..X..", "..X..", "XXXXX", "..X..", "..X.."},
    {"X.X.X", ".XXX.", "XXXXX", ".XXX.", "X.X.X"},
}};
inline constexpr std::array<std::string_view, 5> batterySprite{"IIIIIIII.", "I......II", "I......II",
                                                               "I......II", "IIIIIIII."};
inline constexpr std::array<std::string_view, 3> sweatSprite{".V.", "VVV", ".V."};
inline constexpr std::array<std::string_view, 3> puffSprite{".I.", "III", ".I."};
inline constexpr std::array<std::string_view, 5> boxArrowSprite{"..I..", "..I..", "IIIII", ".III.", "..I.."};
inline constexpr std::array<std::string_view, 6> partyHatSprite{"..P..", "..M..", ".YYY.",
                                                                ".MMM.", "YYYYY", "MMMMM"};
inline constexpr std::array<std::string_view, 4> nightcapSprite{"..NNN...", ".NNNNN..", "NNNNNNNW",
                                                                "WWWWWW.."};
inline constexpr std::array<std::string_view, 6> popcornSprite{".PPPP.", "PPPPPP", "RWRWRW",
                                                               "RWRWRW", ".RWRW.", ".RWRW."};
inline constexpr std::array<std::array<std::string_view, 4>, 2> miniWalkFrames{{
    {".XXXXX.", ".X.X.X.", "XXXXXXX", ".X.X.X."},
    {".XXXXX.", ".X.X.X.", "XXXXXXX", "..X.X.."},
}};

// --- Sign font ------------------------------------------------------------------------------------------

// Letters 3 cells wide and 5 high, drawn in the tint.
struct SignGlyph {
    char letter;
    std::array<std::string_view, 5> rows;
};

inline constexpr std::array<SignGlyph, 6> signFont{{
    {'S', {"XXX", "X..", "XXX", "..X", "XXX"}},
    {'L', {"X..", "X..", "X..", "X..", "XXX"}},
    {'O', {"XXX", "X.X", "X.X", "X.X", "XXX"}},
    {'W', {"X.X", "X.X", "XXX", "XXX", "X.X"}},
    {'T', {"XXX", ".X.", ".X.", ".X.", ".X."}},
    {'P', {"XXX", "X.X", "XXX", "X..", "X.."}},
}};

// The glyph of a letter; none for letters the font does not hold.
constexpr const SignGlyph* signGlyph(char letter) {
    for (const SignGlyph& glyph : signFont)
        if (glyph.letter == letter) return &glyph;
    return nullptr;
}

// --- Confetti -------------------------------------------------------------------------------------------

// A confetti fleck at rest (points; the extra's phase moves it).
struct Fleck {
    double x;
    double y;
    Color color;
};

inline constexpr std::array<Color, 6> confettiColors{palette::bodyOrange, palette::green,
                                                     palette::periwinkle, palette::yellow,
                                                     palette::systemPink, palette::white};

// Fleck i rests at ((23·i) mod 41, ((7·i) mod 12) − 8) in colour number i mod 6.
inline constexpr std::array<Fleck, 18> confettiFlecks = [] {
    std::array<Fleck, 18> flecks{};
    for (int i = 0; i < 18; ++i)
        flecks[static_cast<std::size_t>(i)] =
            Fleck{static_cast<double>((23 * i) % 41), static_cast<double>((7 * i) % 12 - 8),
                  confettiColors[static_cast<std::size_t>(i % 6)]};
    return flecks;
}();

// --- Laptop frames --------------------------------------------------------------------------------------

// The distinct rows of the laptop frames: "L" the laptop, "E" the see-through eyes, "S" the shaded back.
inline constexpr std::array<std::string_view, 106> laptopRows{
    "..................................",  // r0
    "....XXXXXXXXXXXXXXXX..............",  // r1
    "....XXEEXXXXXXXXEEXX..............",  // r2
    "XXXXXXXXXXXXXXXXXXXXXXXX..........",  // r3
    "....XX..XX....XX..XX..............",  // r4
    "XXXXXXXXXXXXXXXXXXXX..............",  // r5
    "XXXXXXXXXXXXXXXXEEXX..............",  // r6
    "XXXXXXEEEXXXXXXXEEXX..............",  // r7
    "....XXXXXXXXXXXXXXXXXXX...........",  // r8
    "....XXXXXXXXXXXXXXXXXX............",  // r9
    ".....................LL...........",  // r10
    ".....................LLLL.........",  // r11
    ".......................LLLLL......",  // r12
    "....XXXXXXXXXXXXXXXX.....LLL......",  // r13
    "....XXXXXXXXXXXXXXXX.LLLLLLL......",  // r14
    "....XXEEXXXXXXXXEEXXXXXX..........",  // r15
    "....XXXXXXXXXXXXXXXXXXXX..........",  // r16
    "XXXXXXXXXXXXXXXXXXXXXXX...........",  // r17
    "XXXXXXXXXXXXXXXXXXXXXX............",  // r18
    "..........................L.......",  // r19
    ".....................LLLLLL.......",  // r20
    "....................XXXX..........",  // r21
    "....XXEEXXXXXXXXEEXX..........LL..",  // r22
    "XXXXXXEEXXXXXXXXEEXX.........LLLL.",  // r23
    "XXXXXXXXXXXXXXXXXXXXXX......LLLLL.",  // r24
    "XXXXXXXXXXXXXXXXXXXXXXX.....LLLL..",  // r25
    "XXXXXXXXXXXXXXXXXXXXXXELLLLLLLL...",  // r26
    "....XXXXXXXXXXXXXXXXXXELLLLLL.....",  // r27
    "....XXXXXXXXXXXXXXXXXXXX........L.",  // r28
    "....XXXXXXXXXXXXXXXXXXXX.......LL.",  // r29
    "....XX..XX....XX..XXXXXX......LL..",  // r30
    "....XX..XX....XX..XX.........LL...",  // r31
    "....XX..XX....XX..XX........LL....",  // r32
    "....XX..XX....XX..XX...LLLLLL.....",  // r33
    "XXXXXXEEXXXXXXXXEEXX..............",  // r34
    "XXXXXXEEXXXXXXXXEEXXXXXX..........",  // r35
    "....XX..XX....XX..XX............LL",  // r36
    "....XX..XX....XX..XX..........LL..",  // r37
    "........XXXX......XXXX............",  // r38
    ".......XXXXX......XXXXX...........",  // r39
    ".....SSXXXXXXXXXXXXXXXX...........",  // r40
    ".....SSXXXXXXXXXXXXXX.............",  // r41
    ".....SSXEEXXXXXXXXEEX.............",  // r42
    ".....SSXXXXXXXXXXXXXX...........L.",  // r43
    ".....SSXXXXXXXXXXXXXX..........LL.",  // r44
    ".....SSXXXXXXXXXXXXXX.........LL..",  // r45
    ".....SX..XX....XX..XX........LL...",  // r46
    ".....SX..XX....XX..XX.......LL....",  // r47
    ".....SX..XX....XX..XX..LLLLLL.....",  // r48
    ".....SX..XX....XX..XX.............",  // r49
    "......SSSSXXXXXXXXXXXX............",  // r50
    "......SSSSXXXXXXXXXXXXS...........",  // r51
    "......SSSSXXXXXXXXXXXXSXX.........",  // r52
    "......SSSSXXEEXXXXXXEESXXX........",  // r53
    "......SSSSXXEEXXXXXXEESSXX........",  // r54
    "......SSSSXXXXXXXXXXXXSSSX........",  // r55
    "......SSSSXXXXXXXXXXXXSSSS........",  // r56
    "......SSSSXXXXXXXXXXXXXXXX......L.",  // r57
    "......SSSSXXXXXXXXXXXXXXXX.....LL.",  // r58
    "......SS..XX....XX..XXXXXX....LL..",  // r59
    "......SS..XX....XX..XXXXXX...LL...",  // r60
    ".....SSS.XXX...XXX.XXXXXXX..LL....",  // r61
    ".....SS..XX....XX..XX..LLLLLL.....",  // r62
    "......SSSSXXEEXXXXXXEE............",  // r63
    "......SSSSXXXXXXXXXXXXXXX.........",  // r64
    "......SSSSXXXXXXXXXXXXXXXS......L.",  // r65
    "......SSSSXXXXXXXXXXXXXXXS.....LL.",  // r66
    "......SSSSXXXXXXXXXXXXXXXS....LL..",  // r67
    "......SSSSXXXXXXXXXXXXSSSS...LL...",  // r68
    "......SS..XX....XX..XX......LL....",  // r69
    ".....SSS.XXX...XXX.XXX.LLLLLL.....",  // r70
    ".....SS..XX....XX..XX.............",  // r71
    "......SSSSXXXXXXXXXXXXXXX.......L.",  // r72
    "......SSSSXXXXXXXXXXXX.........LL.",  // r73
    "......SSSSXXXXXXXXXXXXSSSS....LL..",  // r74
    "......SS..XX....XX..XXSSSS...LL...",  // r75
    ".....SSS.XXX...XXX.XXXSSSS..LL....",  // r76
    "......SSSSXXXXXXXXXXXXXXXS........",  // r77
    "......SSSSXXXXXXXXXXXXXXX.....LL..",  // r78
    "......SS..XX....XX..XXXXX....LL...",  // r79
    ".....SSS.XXX...XXX.XXX......LL....",  // r80
    ".....SS..XX....XX..XX.XXXXLLL.....",  // r81
    "......SSSSXXXXXXXXXXXXXXXX....LL..",  // r82
    ".....SSSSXXXXXXXXXXXX.............",  // r83
    ".....SSSSXXXXXXXXXXXXS............",  // r84
    ".....SSSSXXXXXXXXXXXXSXX..........",  // r85
    ".....SSSSXXEEXXXXXXEESXXX.........",  // r86
    ".....SSSSXXEEXXXXXXEESSXX......L..",  // r87
    ".....SSSSXXXXXXXXXXXXSSSX.....LL..",  // r88
    ".....SSSSXXXXXXXXXXXXSSSS....LL...",  // r89
    ".....SSSSXXXXXXXXXXXXXX.....LL....",  // r90
    ".....SSSSXXXXXXXXXXXXXXXX..LL.....",  // r91
    ".....SSSSXXXXXXXXXXXXXXXXLLL......",  // r92
    "......SS..XX....XX.XXXXXXX........",  // r93
    "......SS..XX....XX..XXXXXX........",  // r94
    ".....SSS.XXX...XXX.XXXXXXX........",  // r95
    "....SSXXXXXXXXXXXXXX..............",  // r96
    "....SSXXEEXXXXXXXXEE..............",  // r97
    "....SSSSEEXXXXXXXXEE..............",  // r98
    "..XXXXXSXXXXXXXXXXXXXXLL..........",  // r99
    "..XXXXXSXXXXXXXXXXXXXXXLL.........",  // r100
    "..XXXXXSXXXXXXXXXXXXXXXXLLL.......",  // r101
    "..XXXXXSXXXXXXXXXXXXXXXXXXLL......",  // r102
    "....SSSSXXXXXXXXXXXXXXXXXXLL......",  // r103
    "....SSXXXXXXXXXXXXXXXLLLLLLL......",  // r104
    "....SS..XX....XX..XX..............",  // r105
};

// A run of identical rows in a frame's description: one row by its number, or `blankRows(k)`, k blank rows.
struct LaptopRowRun {
    int row;
    int count = 1;
    constexpr LaptopRowRun(int r) : row(r) {}  // NOLINT(google-explicit-constructor): reads like the table
    constexpr LaptopRowRun(int r, int k) : row(r), count(k) {}
};
constexpr LaptopRowRun blankRows(int count) {
    return LaptopRowRun(0, count);
}

// Builds a frame from its rows, top to bottom; a description that does not make 23 rows fails to compile.
constexpr Grid laptopFrame(std::initializer_list<LaptopRowRun> runs) {
    Grid grid;
    int r = 0;
    for (LaptopRowRun run : runs)
        for (int k = 0; k < run.count; ++k, ++r) {
            if (r >= gridRows) throw "a laptop frame has more than 23 rows";
            const std::string_view letters = laptopRows[static_cast<std::size_t>(run.row)];
            for (int c = 0; c < gridColumns; ++c)
                grid.set(r, c, letters[static_cast<std::size_t>(c)]);
        }
    if (r != gridRows) throw "a laptop frame has fewer than 23 rows";
    return grid;
}

// Taking out the laptop (0 to 7), turning side-on (8), typing (9 to 14), turning back and putting it away
// (15 to 19).
inline constexpr std::array<Grid, 20> laptopFrames{
    /*  0 */ laptopFrame({blankRows(7), 1, 1, 2, 2, 3, 3, 3, 3, 1, 1, 1, 1, 4, 4, 4, 4}),
    /*  1 */ laptopFrame({blankRows(8), 1, 1, 5, 5, 6, 7, 8, 8, 8, 9, 1, 1, 4, 4, 4}),
    /*  2 */ laptopFrame({blankRows(8), 1, 1, 5, 5, 6, 7, 1, 8, 8, 8, 9, 1, 4, 4, 4}),
    /*  3 */ laptopFrame({blankRows(4), 10, 11, 12, 13, 14, 15, 15, 16, 3, 17, 18, 5, 1, 1, 1, 4, 4, 4, 4}),
    /*  4 */ laptopFrame({19, 19, 19, 19, 19, 20, 21, 16, 16, 15, 2, 1, 5, 5, 5, 5, 1, 1, 1, 4, 4, 4, 4}),
    /*  5 */ laptopFrame({blankRows(7), 1, 1, 1, 22, 23, 24, 25, 26, 27, 16, 16, 16, 4, 4, 4, 4}),
    /*  6 */ laptopFrame({blankRows(7), 1, 1, 1, 2, 2, 5, 5, 5, 5, 16, 28, 29, 30, 31, 32, 33}),
    /*  7 */ laptopFrame({blankRows(7), 1, 1, 1, 34, 35, 3, 3, 16, 1, 1, 1, 1, 36, 37, 32, 33}),
    /*  8 */ laptopFrame({blankRows(3), 38, 38, 39, 40, 40, 40, 41, 42, 42, 41,
                          41,           41, 41, 43, 44, 45, 46, 47, 48, 49}),
    /*  9 */ laptopFrame({blankRows(8), 50, 51, 52, 53, 53, 54, 55, 56, 50, 57, 58, 59, 60, 61, 62}),
    /* 10 */ laptopFrame({blankRows(9), 50, 50, 50, 63, 63, 50, 64, 65, 66, 67, 68, 69, 70, 71}),
    /* 11 */ laptopFrame({blankRows(9), 50, 50, 50, 63, 63, 64, 64, 64, 72, 73, 74, 75, 76, 62}),
    /* 12 */ laptopFrame({blankRows(9), 50, 50, 50, 63, 63, 56, 56, 77, 65, 66, 78, 79, 80, 62}),
    /* 13 */ laptopFrame({blankRows(9), 50, 50, 50, 63, 63, 64, 64, 64, 72, 73, 74, 75, 76, 81}),
    /* 14 */ laptopFrame({blankRows(9), 50, 50, 50, 63, 63, 56, 56, 77, 65, 66, 82, 60, 61, 81}),
    /* 15 */ laptopFrame({blankRows(8), 83, 84, 85, 86, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 71}),
    /* 16 */
    laptopFrame({blankRows(7), 96, 96, 96, 97, 98, 99, 100, 101, 102, 103, 104, 96, 105, 105, 105, 105}),
    /* 17 */ laptopFrame({blankRows(8), 1, 1, 5, 5, 34, 34, 1, 8, 8, 8, 9, 1, 4, 4, 4}),
    /* 18 */ laptopFrame({blankRows(8), 1, 1, 5, 5, 34, 34, 1, 9, 9, 9, 9, 1, 4, 4, 4}),
    /* 19 */ laptopFrame({blankRows(7), 1, 1, 2, 2, 1, 3, 3, 3, 3, 1, 1, 1, 4, 4, 4, 4}),
};

// One step of the laptop sequence: a laptop frame shown for a number of ticks of 1/12 second.
struct LaptopStep {
    int frame;
    int ticks;
    friend constexpr bool operator==(LaptopStep, LaptopStep) = default;
};

inline constexpr double laptopTick = 1.0 / 12.0;

inline constexpr std::array<LaptopStep, 36> laptopSequence{{
    // steps 0–11
    {0, 4},
    {1, 1},
    {2, 1},
    {1, 1},
    {2, 2},
    {3, 1},
    {4, 2},
    {5, 1},
    {6, 1},
    {7, 1},
    {8, 1},
    {9, 1},
    // steps 12–23
    {10, 1},
    {11, 1},
    {12, 1},
    {10, 1},
    {11, 1},
    {12, 1},
    {10, 1},
    {11, 1},
    {12, 1},
    {10, 1},
    {11, 1},
    {12, 1},
    // steps 24–35
    {10, 1},
    {11, 1},
    {12, 1},
    {10, 1},
    {13, 1},
    {14, 1},
    {15, 1},
    {16, 1},
    {17, 2},
    {18, 1},
    {19, 1},
    {0, 2},
}};

}  // namespace zibble
