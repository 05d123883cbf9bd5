#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "behaviour/app_delegate.h"
#include "figure/pose.h"
#include "platform/random.h"
#include "util/frame.h"

namespace zibble {

// One piece of the demo reel: frames to play in a look forced on them.
struct DemoItem {
    FrameList frames;
    Look look;
};
using DemoReel = std::vector<DemoItem>;

// Every look a scene is shown in with --demo-all, in order.
inline constexpr std::array<Look, 6> demoLooks{{
    {std::nullopt, false, 0},
    {std::nullopt, true, 0},
    {Hat::nightcap, false, 0},
    {Hat::party, false, 0},
    {std::nullopt, false, 3},
    {Hat::party, true, 2},
}};

// The rest image for 1 s, closing most items.
FrameList demoPause();

// The 25 scenes that together show every animation, in reel order. Those with random choices are built once
// each here.
std::vector<FrameList> demoScenes(Random& random);

// --demo: each scene plainly, then six showcase items of looks (31 items). --demo-all: each scene in each of
// the six looks, scene by scene (150 items). Every item but the two typing-cycle showcases ends in the pause.
DemoReel demoReel(DemoLooks looks, Random& random);

// Builds the reel and plays it in place of the greeting.
void startDemo(AppDelegate& mornix, DemoLooks looks);
// Plays item `index` in its look, not interruptible, and chains to the next; after the last one the look is
// computed again and the scene chooser takes over.
void playDemo(AppDelegate& mornix, std::shared_ptr<const DemoReel> reel, std::size_t index);

}  // namespace zibble
