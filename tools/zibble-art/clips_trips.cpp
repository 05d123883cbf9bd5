// Agent trips: helper bots leave the frame to the right ("spawning") or come back from it ("receiving").
// Each loop sends or receives one helper, so a loop played twice shows two.

#include "clip_art.h"
#include "props.h"

namespace zibble::art {
namespace {

using namespace props;

constexpr BotPose rest{};
constexpr BotPose sending{.lookX = 1, .right = Arm::out, .bulb = Bulb::blue};
constexpr BotPose welcoming{.face = Face::happy, .left = Arm::out, .right = Arm::out, .bulb = Bulb::green};

// A helper walking along the ground; it bobs a pixel on every other step.
void drawHelper(Canvas& canvas, int x, int t, bool facingLeft) {
    const bool stride = (t / 3) % 2 == 1;
    canvas.stamp(stride ? Sprite(helperB) : Sprite(helperA), x, frameSide - 6 - (stride ? 1 : 0), facingLeft);
}

}  // namespace

void addTrips(std::vector<ClipArt>& clips) {
    clips.push_back(posedClip("spawning_in", {{2, rest}, {3, BotPose{.lookX = 1}}, {5, sending}}));
    clips.push_back(paintClip("spawning_loop", 24, [](Canvas& canvas, int t) {
        // The helper steps out from behind the bot and walks off the right edge; the bulb blinks it goodbye.
        drawHelper(canvas, 12 + t / 2, t, false);
        BotPose pose = sending;
        if (t >= 18) pose.bulb = Bulb::white;
        drawBot(canvas, pose);
    }));
    clips.push_back(posedClip("spawning_out", {{3, sending}, {3, BotPose{.lookX = 1}}, {4, rest}}));

    clips.push_back(posedClip("receiving_in", {{2, rest}, {3, BotPose{.lookX = 1}}, {5, welcoming}}));
    clips.push_back(paintClip("receiving_loop", 24, [](Canvas& canvas, int t) {
        // A helper walks in from the right edge and disappears behind the bot.
        drawHelper(canvas, 22 - t / 2, t, true);
        BotPose pose = welcoming;
        if (t >= 20) pose.bulb = Bulb::white;
        drawBot(canvas, pose);
    }));
    clips.push_back(posedClip("receiving_out", {{3, welcoming}, {3, BotPose{.lookX = 1}}, {4, rest}}));
}

}  // namespace zibble::art
