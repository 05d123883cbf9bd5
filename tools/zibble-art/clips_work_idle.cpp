// Working clips (played while the assistant works without a shape) and idle fidgets. Each starts and ends in
// the rest pose.

#include "clip_art.h"
#include "props.h"

namespace zibble::art {
namespace {

using namespace props;

constexpr BotPose rest{};

// working_a: reading, the screen filling with lines of text that scroll up.
ClipArt readingText() {
    return paintClip("working_a", 48, [](Canvas& canvas, int t) {
        BotPose pose;
        if (t >= 2 && t < 6) pose.lookY = 1;
        if (t >= 6 && t < 42) {
            pose.face = Face::text;
            pose.phase = (t - 6) / 4;
            pose.headY = (t - 6) % 12 < 2 ? 1 : 0;  // a small nod at every third line
        }
        if (t >= 42 && t < 45) pose.lookY = 1;
        drawBot(canvas, pose);
    });
}

// working_b: typing on a little keyboard, keys lighting under the hands in turn.
ClipArt typing() {
    return paintClip("working_b", 48, [](Canvas& canvas, int t) {
        BotPose pose;
        const bool atKeys = t >= 3 && t < 44;
        if (atKeys) {
            pose.lookY = 1;
            const bool leftDown = (t / 3) % 2 == 0;
            pose.left = leftDown ? Arm::front : Arm::down;
            pose.right = leftDown ? Arm::down : Arm::front;
        }
        drawBot(canvas, pose);
        if (t >= 2 && t < 45) {
            canvas.stamp(keyboard, 5, 18);
            if (atKeys) canvas.put(pose.left == Arm::front ? 8 : 13, 19, 'E');
        }
    });
}

// working_c: broadcasting; rings spread from a blue bulb while the eyes look up.
ClipArt broadcasting() {
    return paintClip("working_c", 36, [](Canvas& canvas, int t) {
        BotPose pose;
        const bool sending = t >= 4 && t < 32;
        if (t >= 2 && t < 34) pose.lookY = -1;
        if (sending) pose.bulb = (t / 2) % 2 == 0 ? Bulb::blue : Bulb::white;
        drawBot(canvas, pose);
        if (!sending) return;
        const Point bulb = bulbOrigin(pose);
        const int ring = (t / 4) % 3;
        if (ring >= 1) canvas.stamp(waveNear, bulb.x - 3, bulb.y - 1);
        if (ring >= 2) canvas.stamp(waveFar, bulb.x - 5, bulb.y - 2);
    });
}

// working_d: scanning a page, the eyes running along each line and dropping to the next.
ClipArt scanning() {
    constexpr BotPose leftTop{.lookX = -1, .lookY = -1}, midTop{.lookY = -1},
        rightTop{.lookX = 1, .lookY = -1};
    constexpr BotPose leftMid{.lookX = -1}, rightMid{.lookX = 1};
    constexpr BotPose leftLow{.lookX = -1, .lookY = 1}, midLow{.lookY = 1}, rightLow{.lookX = 1, .lookY = 1};
    return posedClip("working_d", {{3, rest},
                                   {4, leftTop},
                                   {3, midTop},
                                   {4, rightTop},
                                   {4, leftMid},
                                   {3, rest},
                                   {4, rightMid},
                                   {4, leftLow},
                                   {3, midLow},
                                   {4, rightLow},
                                   {3, BotPose{.headY = 1, .lookY = 1}},
                                   {3, midLow},
                                   {4, rest}});
}

// working_e: crunching numbers, level bars jumping on the screen, a foot tapping.
ClipArt crunching() {
    return paintClip("working_e", 40, [](Canvas& canvas, int t) {
        BotPose pose;
        if (t >= 3 && t < 37) {
            pose.face = Face::meter;
            pose.phase = (t - 3) / 3;
            pose.stepRight = (t / 4) % 2 == 1;
        }
        drawBot(canvas, pose);
    });
}

// working_f: tinkering, a wrench in the raised hand turning with little sparks.
ClipArt tinkering() {
    return paintClip("working_f", 44, [](Canvas& canvas, int t) {
        BotPose pose;
        const bool holding = t >= 6 && t < 38;
        if (t >= 3 && t < 41) {
            pose.lookX = 1;
            pose.lookY = -1;
            pose.right = holding ? Arm::up : Arm::out;
        }
        drawBot(canvas, pose);
        if (!holding) return;
        const Point hand = rightHand(pose);
        const bool turned = (t / 4) % 2 == 1;
        canvas.stamp(turned ? Sprite(wrenchB) : Sprite(wrenchA), hand.x - 1, hand.y - 4);
        if (turned && (t / 8) % 2 == 1) {
            canvas.put(hand.x - 2, hand.y - 5, 'Y');
            canvas.put(hand.x + 2, hand.y - 6, 'Y');
        }
    });
}

}  // namespace

void addWorkAndIdle(std::vector<ClipArt>& clips) {
    clips.push_back(readingText());
    clips.push_back(typing());
    clips.push_back(broadcasting());
    clips.push_back(scanning());
    clips.push_back(crunching());
    clips.push_back(tinkering());

    // A blink.
    clips.push_back(posedClip("idle_a", {{8, rest}, {3, BotPose{.face = Face::closed}}, {9, rest}}));
    // A glance to one side, then the other.
    clips.push_back(posedClip("idle_b", {{4, rest},
                                         {10, BotPose{.lookX = -1}},
                                         {2, rest},
                                         {2, BotPose{.face = Face::closed}},
                                         {10, BotPose{.lookX = 1}},
                                         {8, rest}}));
    // Looks up at its own bulb, which flickers, and taps the antenna straight.
    clips.push_back(posedClip("idle_d", {{4, rest},
                                         {4, BotPose{.lookY = -1}},
                                         {2, BotPose{.lookY = -1, .bulb = Bulb::off}},
                                         {2, BotPose{.lookY = -1}},
                                         {2, BotPose{.lookY = -1, .bulb = Bulb::off}},
                                         {4, BotPose{.lookY = -1, .antennaLean = 1}},
                                         {4, BotPose{.lookY = -1, .right = Arm::up}},
                                         {4, BotPose{.lookY = -1}},
                                         {6, rest}}));
    // Leans out to the right with wide eyes, antenna perked, then settles back.
    constexpr BotPose leaning{.x = 1, .headX = 1, .face = Face::wide, .lookX = 1, .antennaLean = 1};
    clips.push_back(posedClip("curious", {{3, rest},
                                          {4, BotPose{.lookX = 1}},
                                          {3, BotPose{.headX = 1, .lookX = 1}},
                                          {14, leaning},
                                          {4, BotPose{.x = 1, .headX = 1, .lookX = 1, .lookY = 1}},
                                          {4, BotPose{.headX = 1, .lookX = 1}},
                                          {4, BotPose{.lookX = 1}},
                                          {4, rest}}));
}

}  // namespace zibble::art
