/*
 * Builds the letter grids for the figure's scenes (seated in a chair with popcorn and a remote,
 * holding a boom microphone, surfing, and lying on a bed with a phone) by layering base grids and
 * filling, stamping or drawing lines of letters into copies. The base grids and each fixed
 * animation are function-local statics built on first call, so later calls return the same Grid or
 * FrameList, images included. Scene builders take parts structs filled with designated
 * initialisers, so any field left out keeps its default. watchLoop and boomLoop are rebuilt on
 * every call, using the Random to vary the timing and to add an optional blink.
 */
#include "figure/scenes.h"

#include <algorithm>
#include <unordered_map>

#include "figure/anim_support.h"
#include "figure/render.h"
#include "figure/tables.h"

namespace zibble {

using anim::GridStep;

// --- Base pictures -------------------------------------------------------------------------------------

const Grid& frontGrid() {
    // A copy of entry 0 of laptopFrames, taken once.
    static const Grid grid = laptopFrames[0];
    return grid;
}

const Grid& sideGrid() {
    static const Grid grid = [] {
        // Entry 10 of laptopFrames, with every "L" cell and every cell from column 22 rightwards
        // set to "."; the chair, boom and surf scenes all start from this picture.
        Grid g = laptopFrames[10];
        for (int r = 0; r < gridRows; ++r)
            for (int c = 0; c < gridColumns; ++c)
                if (g.at(r, c) == 'L' || c >= 22) g.set(r, c, '.');
        return g;
    }();
    return grid;
}

const Grid& chairGrid() {
    static const Grid grid = [] {
        Grid g;
        // fillCells takes an inclusive row range and then an inclusive column range: a range such
        // as 4, 4 fills the single row 4.
        fillCells(g, 4, 4, 4, 10, 'D');     // top of the back
        fillCells(g, 5, 17, 3, 11, 'C');    // back
        fillCells(g, 5, 17, 3, 3, 'D');     // its outer edge
        fillCells(g, 13, 14, 1, 6, 'C');    // armrest
        fillCells(g, 15, 15, 1, 6, 'D');    //   and its shadow
        fillCells(g, 18, 18, 3, 24, 'C');   // seat
        fillCells(g, 19, 19, 3, 24, 'D');   //   and its front
        fillCells(g, 20, 22, 4, 4, 'D');    // back leg
        fillCells(g, 20, 22, 23, 23, 'D');  // front leg
        return g;
    }();
    return grid;
}

const Grid& bedGrid() {
    static const Grid grid = [] {
        Grid g;
        // The headboard stands at the right, in columns 31 to 33, and the pillow lies just left of
        // it.
        fillCells(g, 11, 20, 31, 33, 'B');  // headboard
        fillCells(g, 19, 19, 2, 30, 'I');   // sheet
        fillCells(g, 20, 20, 2, 30, 'C');   // mattress
        fillCells(g, 21, 22, 3, 3, 'B');    // legs
        fillCells(g, 21, 22, 30, 30, 'B');
        fillCells(g, 17, 18, 23, 30, 'I');  // pillow
        return g;
    }();
    return grid;
}

// --- Scene builders ------------------------------------------------------------------------------------

Grid chairScene(const ChairSceneParts& parts) {
    // Shifted up 2 rows, the same shift seatedAt(2) uses, so the chair animations' settled frames
    // line up with these scenes. The blink is applied before layering, so it touches only the
    // figure.
    Grid seated = shiftUp(sideGrid(), 2);
    if (parts.blink) seated = blinkGrid(seated);
    Grid g = layer({chairGrid(), seated});
    // popcorn and bucketDown stamp the same sprite, at (13, 23) and lower right at (17, 26);
    // setting both draws two buckets.
    if (parts.popcorn) g = stamp(g, popcornSprite, 13, 23);
    if (parts.bucketDown) g = stamp(g, popcornSprite, 17, 26);
    // Remote 1 draws the arm and the remote. Remote 2 adds one mark two columns past the tip, and
    // 3 or more adds three marks further right instead.
    if (parts.remote > 0) {
        fillCells(g, 13, 14, 22, 24, 'X');  // the arm held forward
        fillCells(g, 13, 13, 25, 27, 'H');  // the remote
        g.set(13, 28, 'R');                 //   with its red tip
        if (parts.remote == 2) g.set(13, 30, 'I');
        if (parts.remote >= 3) {
            g.set(12, 31, 'I');
            g.set(13, 32, 'I');
            g.set(14, 31, 'I');
        }
    }
    // The hand is filled after the remote, so it overwrites any arm cells it shares.
    switch (parts.hand) {
        case Hand::holding:
            fillCells(g, 14, 15, 22, 23, 'X');
            break;  // the hand in the bucket
        case Hand::munching:
            fillCells(g, 11, 13, 22, 23, 'X');
            g.set(10, 22, 'P');  // a kernel at the mouth
            break;
        case Hand::none:
            break;
    }
    return g;
}

Grid boomScene(const BoomSceneParts& parts) {
    Grid g = parts.blink ? blinkGrid(sideGrid()) : sideGrid();
    if (parts.headphones) {
        fillCells(g, 8, 8, 9, 19, 'H');  // band
        fillCells(g, 9, 10, 8, 9, 'H');
        fillCells(g, 11, 13, 7, 9, 'H');  // ear cup at the back of the head
    }
    // The pole runs from (16, 22) up to (top, right), and the mic is stamped one column left of
    // the pole's top. With micRow 4 and sway 1, the pole ends at (4, 31) and the mic starts at
    // column 30.
    const int top = parts.micRow, right = 30 + parts.sway;
    g = drawLine(g, 16, 22, top, right, 'L');  // the pole
    g = stamp(g, micSprite, top, right - 1);
    // The sound marks are placed relative to the pole's top; sound values other than 1 or 2 draw
    // none.
    if (parts.sound == 1) {
        g.set(top + 4, right, 'I');
        g.set(top + 4, right + 2, 'I');
    } else if (parts.sound == 2) {
        g.set(top + 3, right + 1, 'I');
        g.set(top + 5, right - 1, 'I');
        g.set(top + 5, right + 3, 'I');
    }
    // Filled last, so the hand covers the pole's lower cells.
    fillCells(g, 15, 16, 22, 23, 'X');  // the hand on the pole's lower end
    return g;
}

Grid waterGrid(int phase) {
    Grid g;
    for (int c = 0; c < gridColumns; ++c) {
        // The double modulo keeps d in 0 to 7 even for a negative phase. Each step of phase moves
        // the pattern one column left: at phase 0 the crest has "V" at (20, 6), "I" at (20, 7) and
        // "I" at (21, 8), while at phase 1 the same shape starts at column 5.
        const int d = ((phase + c) % 8 + 8) % 8;
        g.set(22, c, 'V');
        g.set(21, c, d == 0 ? 'I' : 'V');
        if (d == 6) g.set(20, c, 'V');
        if (d == 7) g.set(20, c, 'I');
    }
    return g;
}

Grid boardGrid(int raise) {
    Grid g;
    // raise lifts the whole board by whole rows; the nose sits one row above it, at column 26.
    fillCells(g, 19 - raise, 19 - raise, 4, 25, 'Y');
    fillCells(g, 19 - raise, 19 - raise, 13, 14, 'R');  // stripes
    g.set(18 - raise, 26, 'Y');                         // the upturned nose
    return g;
}

Grid surferGrid(int raise) {
    // The rider stands 4 rows above the side picture plus the board's raise, and both arms move
    // with that raise.
    Grid g = shiftUp(sideGrid(), 4 + raise);
    fillCells(g, 11 - raise, 11 - raise, 22, 24, 'X');  // front arm held out
    fillCells(g, 10 - raise, 10 - raise, 3, 5, 'S');    // back arm
    return g;
}

Grid surfScene(int phase, int raise) {
    return layer({waterGrid(phase), boardGrid(raise), surferGrid(raise)});
}

namespace {

struct LegSegment {
    int r0, c0, r1, c1;
};
constexpr LegSegment legA{18, 9, 9, 8};
constexpr LegSegment legB{18, 10, 12, 4};

// Two parallel lines one column apart give a leg two cells wide. The grid is taken by value, and
// the changed copy is returned.
Grid drawLeg(Grid g, LegSegment leg, char letter) {
    g = drawLine(g, leg.r0, leg.c0, leg.r1, leg.c1, letter);
    return drawLine(g, leg.r0, leg.c0 + 1, leg.r1, leg.c1 + 1, letter);
}

}  // namespace

Grid lyingScene(const LyingSceneParts& parts) {
    Grid g = bedGrid();
    // The parity of legPhase swaps legA and legB between the back leg ("S") and the front leg
    // ("X"), so the legs alternate every phase. The front leg is drawn second and covers the back
    // one where they cross.
    const bool odd = (parts.legPhase & 1) != 0;
    g = drawLeg(g, odd ? legA : legB, 'S');  // the back leg
    g = drawLeg(g, odd ? legB : legA, 'X');  // the front leg
    fillCells(g, 12, 13, 9, 25, 'S');        // body, its shaded back
    fillCells(g, 14, 18, 9, 25, 'X');
    // Row 15 always holds the eyes; row 14 is added only when not blinking, so a blink halves each
    // eye to one row.
    for (int column : {19, 20, 24, 25}) {
        g.set(15, column, 'E');
        if (!parts.blink) g.set(14, column, 'E');
    }
    if (parts.phone) {
        fillCells(g, 10, 14, 27, 28, 'H');
        g.set(11, 27, 'V');                 // the screen
        fillCells(g, 15, 16, 26, 27, 'X');  // the hand
    }
    constexpr GridCell talkingDots[] = {{8, 28}, {8, 30}, {8, 32}};
    // The clamp keeps the count within the three positions, so talkingDots is never read past its
    // end; a negative count draws no dots.
    const int dots = std::clamp(parts.dots, 0, 3);
    for (int i = 0; i < dots; ++i)
        g.set(talkingDots[i].row, talkingDots[i].column, 'I');
    return g;
}

// --- Fixed animations ----------------------------------------------------------------------------------

namespace {

// The shorthands of the scene tables.
Grid seatedAt(int k) {  // Sk: the figure k rows up, in front of the chair
    return layer({chairGrid(), shiftUp(sideGrid(), k)});
}
Grid holdingPopcorn() {  // H
    return chairScene({.popcorn = true, .hand = Hand::holding});
}
Grid remoteAt(int d) {  // Rd
    return chairScene({.bucketDown = true, .remote = d});
}
Grid micAt(int row) {  // Mk
    return boomScene({.micRow = row});
}
Grid lying(bool phone) {  // L(p)
    return lyingScene({.phone = phone});
}
Grid inChairWithFront() {
    return layer({chairGrid(), frontGrid()});
}
Grid onBedWithFront() {
    return layer({bedGrid(), frontGrid()});
}
Grid onBedSideOn() {
    return layer({bedGrid(), shiftUp(sideGrid(), 6)});
}
Grid waterBoardAndSide(int phase, int lift) {
    return layer({waterGrid(phase), boardGrid(0), shiftUp(sideGrid(), lift)});
}

}  // namespace

const FrameList& chairStart() {
    static const FrameList list =
        anim::fixedGridFrames("chairStart", {
                                                {frontGrid(), 0.2},
                                                {layer({sparkles(chairPuffs), frontGrid()}), 0.1},
                                                {layer({cloudGrid(false), frontGrid()}), 0.1},
                                                {layer({frontGrid(), cloudGrid(true)}), 0.15},
                                                {layer({chairGrid(), cloudGrid(false), frontGrid()}), 0.12},
                                                {inChairWithFront(), 0.35},
                                                {seatedAt(0), 0.2},
                                                {seatedAt(4), 0.1},
                                                {seatedAt(5), 0.1},
                                                {seatedAt(3), 0.08},
                                                {seatedAt(2), 0.25},
                                                {layer({seatedAt(2), sparkles(seatPuffs)}), 0.12},
                                                {holdingPopcorn(), 0.4},
                                            });
    return list;
}

const FrameList& channelChange() {
    // The sequence begins and ends on holdingPopcorn; the remote steps 0, 1, 2, 3, repeats 1, 2,
    // 3, then goes back through 1 to 0.
    static const FrameList list = anim::fixedGridFrames("channelChange", {
                                                                             {holdingPopcorn(), 0.2},
                                                                             {remoteAt(0), 0.3},
                                                                             {remoteAt(1), 0.3},
                                                                             {remoteAt(2), 0.12},
                                                                             {remoteAt(3), 0.12},
                                                                             {remoteAt(1), 0.25},
                                                                             {remoteAt(2), 0.12},
                                                                             {remoteAt(3), 0.12},
                                                                             {remoteAt(1), 0.3},
                                                                             {remoteAt(0), 0.25},
                                                                             {holdingPopcorn(), 0.3},
                                                                         });
    return list;
}

const FrameList& chairStop() {
    static const FrameList list =
        anim::fixedGridFrames("chairStop", {
                                               {layer({seatedAt(2), sparkles(seatPuffs)}), 0.12},
                                               {seatedAt(2), 0.2},
                                               {seatedAt(5), 0.1},
                                               {seatedAt(3), 0.08},
                                               {seatedAt(0), 0.2},
                                               {inChairWithFront(), 0.25},
                                               {layer({chairGrid(), frontGrid(), cloudGrid(true)}), 0.15},
                                               {layer({cloudGrid(false), frontGrid()}), 0.1},
                                               {layer({sparkles(chairPuffs), frontGrid()}), 0.1},
                                           });
    return list;
}

const FrameList& munchSequence() {
    static const FrameList list = [] {
        // The three grids are built once and reused by the repeated frames.
        const Grid bite = chairScene({.popcorn = true, .hand = Hand::munching});
        const Grid blinking = chairScene({.popcorn = true, .blink = true});
        const Grid chewing = chairScene({.popcorn = true});
        return anim::fixedGridFrames("munchSequence", {
                                                          {bite, 0.3},
                                                          {blinking, 0.18},
                                                          {chewing, 0.14},
                                                          {blinking, 0.18},
                                                          {chewing, 0.14},
                                                          {blinking, 0.18},
                                                      });
    }();
    return list;
}

const FrameList& boomStart() {
    static const FrameList list =
        anim::fixedGridFrames("boomStart", {
                                               {frontGrid(), 0.15},
                                               {layer({frontGrid(), sparkles(boomPuffs)}), 0.1},
                                               {sideGrid(), 0.15},
                                               {micAt(14), 0.12},
                                               {micAt(9), 0.12},
                                               {micAt(4), 0.15},
                                               {boomScene({.micRow = 4, .headphones = true}), 0.3},
                                           });
    return list;
}

const FrameList& boomStop() {
    static const FrameList list =
        anim::fixedGridFrames("boomStop", {
                                              {micAt(4), 0.15},
                                              {micAt(9), 0.12},
                                              {micAt(14), 0.12},
                                              {layer({sideGrid(), sparkles(boomPuffs)}), 0.1},
                                              {frontGrid(), 0.15},
                                          });
    return list;
}

const FrameList& surfingStart() {
    static const FrameList list =
        anim::fixedGridFrames("surfingStart", {
                                                  {frontGrid(), 0.15},
                                                  {layer({frontGrid(), sparkles(surfPuffs)}), 0.1},
                                                  {waterBoardAndSide(0, 0), 0.2},
                                                  {waterBoardAndSide(1, 8), 0.12},
                                                  {surfScene(2, 1), 0.1},
                                                  {surfScene(3, 0), 0.15},
                                              });
    return list;
}

const FrameList& surfingLoop() {
    static const FrameList list = [] {
        FrameList frames{"surfingLoop", {}};
        // The waves scroll on every frame; board and rider bob up for frames 4–7 and 12–15.
        for (int i = 0; i < 16; ++i)
            frames.frames.push_back(Frame{anim::fixedGridImage(surfScene(i, (i / 4) % 2)), 0.12});
        return frames;
    }();
    return list;
}

const FrameList& surfingStop() {
    static const FrameList list =
        anim::fixedGridFrames("surfingStop", {
                                                 {waterBoardAndSide(0, 8), 0.12},
                                                 {waterBoardAndSide(1, 0), 0.15},
                                                 {layer({sideGrid(), sparkles(surfPuffs)}), 0.1},
                                                 {frontGrid(), 0.15},
                                             });
    return list;
}

const FrameList& bedStart() {
    static const FrameList list =
        anim::fixedGridFrames("bedStart", {
                                              {frontGrid(), 0.15},
                                              {layer({frontGrid(), sparkles(bedPuffs)}), 0.1},
                                              {onBedWithFront(), 0.3},
                                              {onBedSideOn(), 0.12},
                                              {lying(false), 0.25, true},
                                              {layer({lying(false), sparkles(phonePuff)}), 0.12, true},
                                              {lying(true), 0.3, true},
                                          });
    return list;
}

const FrameList& bedCallLoop() {
    static const FrameList list = [] {
        FrameList frames{"bedCallLoop", {}};
        // legPhase n alternates the legs on every frame; each frame gets its own image through
        // fixedGridImageWithHead, and the loop lasts 16 × 0.22 = 3.52 s.
        for (int n = 0; n < 16; ++n) {
            // Talking dots count 1, 2, 3, 1, 2, 3 over frames 4–9; frame 9 is also a blink.
            const int dots = (n >= 4 && n <= 9) ? (n - 4) % 3 + 1 : 0;
            const Grid g = lyingScene({.legPhase = n, .phone = true, .blink = n == 9, .dots = dots});
            frames.frames.push_back(Frame{anim::fixedGridImageWithHead(g), 0.22});
        }
        return frames;
    }();
    return list;
}

const FrameList& bedStop() {
    static const FrameList list =
        anim::fixedGridFrames("bedStop", {
                                             {layer({lying(false), sparkles(phonePuff)}), 0.12, true},
                                             {lying(false), 0.2, true},
                                             {onBedSideOn(), 0.12},
                                             {onBedWithFront(), 0.25},
                                             {layer({frontGrid(), sparkles(bedPuffs)}), 0.1},
                                             {frontGrid(), 0.15},
                                         });
    return list;
}

// --- Built on every call ------------------------------------------------------------------------------

FrameList watchLoop(double lo, double hi, Random& random) {
    const Grid holding = holdingPopcorn();
    // One image is made here and shared by up to three frames of the list.
    const ImageRef held = gridImage(holding);
    FrameList list{"watchLoop", {}};
    // The opening hold lasts a random time drawn by anim::uniformClosed between lo and hi.
    list.frames.push_back(Frame{held, anim::uniformClosed(random, lo, hi)});
    // On a coin flip, a 0.1 s blink and a further 1 s hold follow. The list therefore has 8 or 10
    // frames.
    if (anim::coinFlip(random)) {
        list.frames.push_back(Frame{gridImage(blinkGrid(holding)), 0.1});
        list.frames.push_back(Frame{held, 1.0});
    }
    const FrameList& munch = munchSequence();
    // The munch frames are copied in and share munchSequence's images.
    list.frames.insert(list.frames.end(), munch.frames.begin(), munch.frames.end());
    list.frames.push_back(Frame{held, 0.1});
    return list;
}

FrameList boomLoop(Random& random) {
    // One image per distinct picture of this call: sway 0 or 1 with sound 0, 1 or 2.
    std::unordered_map<Grid, ImageRef> images;
    // Looking each grid up first means a frame whose picture repeats an earlier one reuses that
    // image instead of making a new one.
    const auto image = [&images](const Grid& g) {
        auto found = images.find(g);
        if (found == images.end()) found = images.emplace(g, gridImage(g)).first;
        return found->second;
    };
    FrameList list{"boomLoop", {}};
    for (int i = 0; i < 10; ++i) {
        // Frames 4 and 9 lean the pole's top one column right; the sound marks cycle 0, 1, 2.
        const int sway = i % 5 == 4 ? 1 : 0;
        list.frames.push_back(
            Frame{image(boomScene({.micRow = 4, .sway = sway, .headphones = true, .sound = i % 3})), 0.15});
    }
    if (anim::coinFlip(random))
        list.frames.push_back(Frame{image(boomScene({.micRow = 4, .headphones = true, .blink = true})), 0.1});
    list.frames.push_back(Frame{image(boomScene({.micRow = 4, .headphones = true})), 0.2});
    return list;
}

}  // namespace zibble
