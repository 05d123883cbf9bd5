// The rest pose and the six shapes the bot holds: each has an entry from rest, a seamless loop, and an exit
// back to rest. An entry's last pose is its loop's first; an exit starts from that same pose.

#include "clip_art.h"
#include "props.h"

namespace zibble::art {
namespace {

using namespace props;

constexpr BotPose rest{};

// --- sleeping: eyes shut, the bot sinks and its bulb goes out; Z's drift up and away ---
constexpr BotPose dozing{.crouch = 1, .face = Face::closed, .bulb = Bulb::off};

void drawZs(Canvas& canvas, int t) {
    // Two Z's, half a loop apart, each rising for the whole 48-frame loop.
    for (const int start : {0, 24}) {
        const int age = (t + start) % 48;
        const int x = 13 + age / 8, y = 3 - age / 16;
        if (age < 24)
            canvas.stamp(zSmall, x, y);
        else
            canvas.stamp(zLarge, x, y);
    }
}

// --- alerting: the bulb flashes red, the bot waves ---
constexpr BotPose alarmed{.face = Face::wide, .right = Arm::up, .bulb = Bulb::red};

void drawAlarmRays(Canvas& canvas, const BotPose& pose) {
    if (pose.bulb != Bulb::red) return;
    const Point b = bulbOrigin(pose);
    canvas.fill(b.x - 3, b.y, 2, 1, 'R');
    canvas.fill(b.x + 3, b.y, 2, 1, 'R');
    canvas.put(b.x - 2, b.y - 2, 'R');
    canvas.put(b.x + 3, b.y - 2, 'R');
}

// --- thinking: three dots light up one by one on the screen while a gear turns over the bot's shoulder ---
constexpr BotPose pondering{.face = Face::dots, .phase = 0, .lookY = -1};

void drawGear(Canvas& canvas, int t) {
    canvas.stamp((t / 4) % 2 == 0 ? Sprite(gearA) : Sprite(gearB), 16, 1);
}

// --- searching: a magnifier held up on the right, the eyes peering through it ---
constexpr BotPose peering{.face = Face::open, .lookX = 1, .lookY = -1, .right = Arm::up};

void drawMagnifier(Canvas& canvas, const BotPose& pose, int lift) {
    const Point hand = rightHand(pose);
    canvas.stamp(magnifier, hand.x - 1, hand.y - 6 - lift);
    if (lift > 0) canvas.put(hand.x - 1, hand.y - 1, 'M');
}

// --- writing: a pencil in the right hand writes on a notepad standing at the right foot ---
constexpr BotPose scribbling{.face = Face::open, .lookX = 1, .lookY = 1, .right = Arm::out};
constexpr int padX = 16, padY = 17;

// Writes `written` pixels of ink along the pad's two lines, the pencil resting at the end of the ink.
void drawNotepad(Canvas& canvas, int written, bool pencilUp) {
    canvas.stamp(notepad, padX, padY);
    for (int i = 0; i < written; ++i)
        canvas.put(padX + 1 + i % 3, padY + 1 + 2 * (i / 3), 'B');
    const int tip = written < 6 ? written : 5;
    const int tipX = padX + 1 + tip % 3, tipY = padY + 1 + 2 * (tip / 3);
    canvas.stamp(pencil, tipX, tipY - 3 - (pencilUp ? 2 : 0));
}

// --- progress: a bar fills across the screen, cell by cell ---
constexpr BotPose measuring{.face = Face::bar, .phase = 0};

}  // namespace

void addRestAndShapes(std::vector<ClipArt>& clips) {
    clips.push_back(posedClip("rest", {{1, rest}}));

    clips.push_back(posedClip("sleeping_in", {{2, rest},
                                              {3, BotPose{.face = Face::closed}},
                                              {3, BotPose{.face = Face::closed, .bulb = Bulb::off}},
                                              {6, dozing}}));
    clips.push_back(paintClip("sleeping_loop", 48, [](Canvas& canvas, int t) {
        // A slow breath: the head rises a pixel for the middle of the loop.
        BotPose pose = dozing;
        if (t >= 16 && t < 40) pose.headY = -1;
        drawBot(canvas, pose);
        drawZs(canvas, t);
    }));
    clips.push_back(posedClip("sleeping_out", {{2, dozing},
                                               {3, BotPose{.face = Face::closed}},
                                               {3, BotPose{.face = Face::open, .lookY = -1}},
                                               {4, rest}}));

    clips.push_back(posedClip(
        "alerting_in",
        {{2, rest}, {2, BotPose{.face = Face::wide, .right = Arm::out, .bulb = Bulb::red}}, {4, alarmed}},
        [](Canvas& canvas, int, const BotPose& pose) { drawAlarmRays(canvas, pose); }));
    clips.push_back(posedClip("alerting_loop",
                              {{6, alarmed},
                               {6, BotPose{.face = Face::wide, .right = Arm::wave, .bulb = Bulb::amber}},
                               {6, alarmed},
                               {6, BotPose{.face = Face::wide, .right = Arm::wave, .bulb = Bulb::amber}}},
                              [](Canvas& canvas, int, const BotPose& pose) { drawAlarmRays(canvas, pose); }));
    clips.push_back(posedClip("alerting_out",
                              {{2, alarmed}, {3, BotPose{.face = Face::wide, .right = Arm::out}}, {3, rest}},
                              [](Canvas& canvas, int, const BotPose& pose) { drawAlarmRays(canvas, pose); }));

    clips.push_back(posedClip("thinking_in",
                              {{2, rest},
                               {3, BotPose{.lookY = -1}},
                               {3, BotPose{.face = Face::dots, .phase = 3, .lookY = -1}},
                               {2, pondering}},
                              [](Canvas& canvas, int t, const BotPose&) {
                                  if (t >= 5) drawGear(canvas, 0);
                              }));
    clips.push_back(paintClip("thinking_loop", 48, [](Canvas& canvas, int t) {
        BotPose pose = pondering;
        pose.phase = (t / 6) % 4;
        drawBot(canvas, pose);
        drawGear(canvas, t);
    }));
    clips.push_back(posedClip("thinking_out", {{2, pondering}, {3, BotPose{.lookY = -1}}, {3, rest}},
                              [](Canvas& canvas, int t, const BotPose&) {
                                  if (t < 2) drawGear(canvas, 0);
                              }));

    clips.push_back(posedClip(
        "searching_in",
        {{2, rest}, {3, BotPose{.lookX = 1}}, {3, BotPose{.lookX = 1, .right = Arm::out}}, {4, peering}},
        [](Canvas& canvas, int, const BotPose& pose) {
            if (pose.right == Arm::up) drawMagnifier(canvas, pose, 0);
        }));
    clips.push_back(paintClip("searching_loop", 48, [](Canvas& canvas, int t) {
        // The lens bobs up and down while the eyes sweep under it and the bot leans in.
        constexpr int lifts[8] = {0, 1, 1, 0, 0, 1, 1, 0};
        constexpr int looksY[8] = {-1, -1, 0, 0, -1, -1, 0, 0};
        BotPose pose = peering;
        const int step = t / 6;
        pose.lookY = looksY[step];
        if (step >= 3 && step < 7) pose.headX = 1;
        drawBot(canvas, pose);
        drawMagnifier(canvas, pose, lifts[step]);
    }));
    clips.push_back(posedClip(
        "searching_out",
        {{4, peering}, {3, BotPose{.lookX = 1, .right = Arm::out}}, {3, BotPose{.lookX = 1}}, {2, rest}},
        [](Canvas& canvas, int, const BotPose& pose) {
            if (pose.right == Arm::up) drawMagnifier(canvas, pose, 0);
        }));

    clips.push_back(posedClip("writing_in",
                              {{2, rest}, {3, BotPose{.lookX = 1, .lookY = 1}}, {5, scribbling}},
                              [](Canvas& canvas, int t, const BotPose&) {
                                  if (t >= 5) drawNotepad(canvas, 0, t < 8);
                              }));
    clips.push_back(paintClip("writing_loop", 24, [](Canvas& canvas, int t) {
        // Two lines of three strokes, then the page is torn off and the pencil lifts.
        BotPose pose = scribbling;
        if (t >= 18) pose.lookY = 0;
        drawBot(canvas, pose);
        if (t < 18)
            drawNotepad(canvas, t / 3, false);
        else
            drawNotepad(canvas, t < 21 ? 6 : 0, true);
    }));
    clips.push_back(posedClip("writing_out",
                              {{3, scribbling}, {3, BotPose{.lookX = 1, .lookY = 1}}, {4, rest}},
                              [](Canvas& canvas, int t, const BotPose&) {
                                  if (t < 3) drawNotepad(canvas, 0, true);
                              }));

    clips.push_back(
        posedClip("progress_in", {{2, rest}, {3, BotPose{.face = Face::closed}}, {5, measuring}}));
    clips.push_back(paintClip("progress_loop", 48, [](Canvas& canvas, int t) {
        // One cell every five frames; once full the bar shines green for a moment and starts over.
        BotPose pose = measuring;
        pose.phase = t < 40 ? t / 5 : 8;
        if (t >= 40) pose.bulb = (t / 2) % 2 == 0 ? Bulb::green : Bulb::amber;
        pose.stepLeft = t % 10 >= 5 && t < 40;
        drawBot(canvas, pose);
    }));
    clips.push_back(
        posedClip("progress_out", {{2, measuring}, {3, BotPose{.face = Face::closed}}, {5, rest}}));
}

}  // namespace zibble::art
