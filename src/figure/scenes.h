#pragma once

// The scenes with furniture and props: the armchair with popcorn and a remote, the boom microphone, surfing
// on waves and the bed with a phone. Each scene has a start (a puff, the scenery appears, the figure moves
// in), a loop and a stop (the way back). Every frame is a character grid composed from a few base pictures
// with the grid operations of grid_ops.h.

#include <array>
#include <string_view>

#include "figure/grid_ops.h"
#include "figure/pose.h"
#include "platform/random.h"
#include "util/frame.h"

namespace zibble {

// --- Base pictures, each built once ----------------------------------------------------------------

// Laptop frame 0: the figure standing, facing the viewer.
const Grid& frontGrid();
// Laptop frame 10 without the laptop and without columns 22–33: the figure side-on, facing right. Body in
// rows 9–19 (shade "S" in columns 6–9, orange "X" in 10–21), eyes the 2×2 blocks at rows 12–13, columns
// 12–13 and 20–21, legs in rows 20–22.
const Grid& sideGrid();
// An armchair whose back stands on the left.
const Grid& chairGrid();
// A bed with its headboard on the right.
const Grid& bedGrid();

// The microphone head.
inline constexpr std::array<std::string_view, 3> micSprite{"GIGIG", "IGIGI", ".GIG."};

// Where the puffs of each scene's entrance and exit pop up (top-left cells).
inline constexpr std::array<GridCell, 4> chairPuffs{{{5, 2}, {9, 25}, {17, 0}, {20, 21}}};
inline constexpr std::array<GridCell, 2> seatPuffs{{{12, 23}, {16, 27}}};
inline constexpr std::array<GridCell, 3> boomPuffs{{{10, 25}, {16, 29}, {5, 30}}};
inline constexpr std::array<GridCell, 3> surfPuffs{{{18, 2}, {18, 28}, {14, 30}}};
inline constexpr std::array<GridCell, 3> bedPuffs{{{15, 3}, {12, 30}, {19, 27}}};
inline constexpr std::array<GridCell, 1> phonePuff{{{9, 27}}};

// --- Scene builders ------------------------------------------------------------------------------------

struct ChairSceneParts {
    bool popcorn = false;     // the bucket in front of the figure
    Hand hand = Hand::none;   // what the hand does with the bucket
    bool blink = false;       // eyes shut to a slit
    bool bucketDown = false;  // the bucket on the floor
    int remote = 0;           // 0 no remote; 1 held forward; 2 and 3 with a growing signal
};
// The figure sitting in the armchair, two cells higher than standing.
Grid chairScene(const ChairSceneParts& parts);

struct BoomSceneParts {
    int micRow = 14;          // the microphone's top row: 14 low, 9 and 4 raised
    int sway = 0;             // 1 moves the pole's top and the microphone one column right
    bool headphones = false;  // band and ear cup on the side-on head
    int sound = 0;            // 0 none, 1 two marks, 2 three marks under the microphone
    bool blink = false;
};
// The side-on figure holding a boom microphone on a pole. Marks past the grid's edge are dropped.
Grid boomScene(const BoomSceneParts& parts);

// Water along the bottom three rows; raising the phase by one moves the crests one column left.
Grid waterGrid(int phase);
// The surfboard, one row higher when raise is 1, with red stripes and an upturned nose.
Grid boardGrid(int raise);
// The rider standing on the board, arms held out.
Grid surferGrid(int raise);
// Water, board and rider.
Grid surfScene(int phase, int raise);

struct LyingSceneParts {
    int legPhase = 0;    // the two legs swap on every step, so the figure kicks
    bool phone = false;  // a phone held to the head
    bool blink = false;
    int dots = 0;  // 0…3 talking dots above the phone; more count as 3
};
// The figure lying on the bed.
Grid lyingScene(const LyingSceneParts& parts);

// --- Animations ----------------------------------------------------------------------------------------
// Fixed ones are built on first use and kept; replaying one shows the very same images.

const FrameList& chairStart();
const FrameList& channelChange();
const FrameList& chairStop();
const FrameList& munchSequence();
const FrameList& boomStart();
const FrameList& boomStop();
const FrameList& surfingStart();
const FrameList& surfingLoop();
const FrameList& surfingStop();
// The bed frames carry the lying figure's head, so a hat or headphones land on it.
const FrameList& bedStart();
const FrameList& bedCallLoop();
const FrameList& bedStop();

// Watching in the armchair, new on every call (8 or 10 frames): holding the popcorn for a random time in
// lo…hi seconds (lo = hi gives exactly lo; the caller keeps lo ≤ hi), a blink half of the time, the shared
// munchSequence frames, then a short hold. The scene chooser uses (2, 6).
FrameList watchLoop(double lo, double hi, Random& random);

// Talking into the boom microphone, new on every call (11 or 12 frames, 1.7 or 1.8 s): the pole sways and
// sound marks cycle, with a blink half of the time.
FrameList boomLoop(Random& random);

}  // namespace zibble
