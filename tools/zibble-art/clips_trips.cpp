// Agent trips: helper bots leave the frame to the right ("spawning") or come back from it ("receiving").
// Each loop sends or receives one helper, so a loop played twice shows two.

#include "clip_art.h"
#include "props.h"

namespace zibble::art {
namespace {

using namespace props;

constexpr BotPose rest{};
constexpr BotPose sending{.lookX = 1, .right = Arm::up, .bulb = Bulb::blue};
constexpr BotPose waving{.lookX = 1, .right = Arm::wave, .bulb = Bulb::blue};
constexpr BotPose welcoming{.face = Face::happy, .left = Arm::out, .right = Arm::out, .bulb = Bulb::green};

// A helper walking along the ground; it bobs a pixel on every other step. Near the bot it walks behind it,
// clear of the bot it walks in front of its arm.
constexpr int helperInFrontFrom = 16;

void drawHelper(Canvas& canvas, int x, int t, bool facingLeft) {
    const bool stride = (t / 3) % 2 == 1;
    canvas.stamp(stride ? Sprite(helperB) : Sprite(helperA), x, frameSide - 7 - (stride ? 1 : 0), facingLeft);
}

}  // namespace

void addTrips(std::vector<ClipArt>& clips) {
    clips.push_back(posedClip(
        "spawning_in",
        {{2, rest}, {3, BotPose{.lookX = 1}}, {2, BotPose{.lookX = 1, .right = Arm::out}}, {3, sending}}));
    clips.push_back(paintClip("spawning_loop", 24, [](Canvas& canvas, int t) {
        // The helper steps out from behind the bot and walks off the right edge; the bulb blinks it goodbye.
        const int x = 12 + t / 2;
        if (x < helperInFrontFrom) drawHelper(canvas, x, t, false);
        BotPose pose = (t / 6) % 2 == 0 ? sending : waving;
        if (t >= 18) pose.bulb = Bulb::white;
        drawBot(canvas, pose);
        if (x >= helperInFrontFrom) drawHelper(canvas, x, t, false);
    }));
    clips.push_back(posedClip(
        "spawning_out",
        {{3, sending}, {2, BotPose{.lookX = 1, .right = Arm::out}}, {2, BotPose{.lookX = 1}}, {3, rest}}));

    clips.push_back(posedClip("receiving_in", {{2, rest}, {3, BotPose{.lookX = 1}}, {5, welcoming}}));
    clips.push_back(paintClip("receiving_loop", 24, [](Canvas& canvas, int t) {
        // A helper walks in from the right edge and disappears behind the bot.
        const int x = 22 - t / 2;
        if (x < helperInFrontFrom) drawHelper(canvas, x, t, true);
        BotPose pose = welcoming;
        if (t >= 20) pose.bulb = Bulb::white;
        drawBot(canvas, pose);
        if (x >= helperInFrontFrom) drawHelper(canvas, x, t, true);
    }));
    clips.push_back(posedClip("receiving_out", {{3, welcoming}, {3, BotPose{.lookX = 1}}, {4, rest}}));
}

}  // namespace zibble::art
