// One-off reactions. Each starts and ends in the rest pose so it can play between any two clips.

#include "clip_art.h"
#include "props.h"

namespace zibble::art {
namespace {

using namespace props;

constexpr BotPose rest{};

// Stars that twinkle around the bot: each grows, shines and shrinks on its own beat.
void drawTwinkles(Canvas& canvas, int t, std::initializer_list<Point> spots) {
    // Each further spot runs three frames ahead on a nine-frame cycle. At t 0 four spots have ages
    // 0, 3, 6 and 0 again, so a fourth spot matches the first.
    int beat = 0;
    for (const Point spot : spots) {
        const int age = (t + 3 * beat++) % 9;
        // Ages 0 to 1 show a single 'Y' pixel, 2 to 4 the large spark, and 5 to 7 the small one
        // shifted in by a pixel; age 8 leaves the spot blank.
        if (age < 2)
            canvas.put(spot.x + 2, spot.y + 2, 'Y');
        else if (age < 5)
            canvas.stamp(sparkLarge, spot.x, spot.y);
        else if (age < 8)
            canvas.stamp(sparkSmall, spot.x + 1, spot.y + 1);
    }
}

void addHappy(std::vector<ClipArt>& clips) {
    // Two bounces with raised arms and a beaming face.
    constexpr BotPose beam{.face = Face::happy};
    constexpr BotPose squat{.crouch = 1, .face = Face::happy};
    constexpr BotPose leap{.y = -2, .face = Face::happy, .left = Arm::up, .right = Arm::up};
    constexpr BotPose fall{.y = -1, .face = Face::happy, .left = Arm::up, .right = Arm::up};
    // The ten keys total 30 frames, opening and closing on rest.
    clips.push_back(posedClip("happy", {{2, rest},
                                        {3, squat},
                                        {4, leap},
                                        {2, fall},
                                        {3, squat},
                                        {4, leap},
                                        {2, fall},
                                        {3, squat},
                                        {4, beam},
                                        {3, rest}}));
}

void addFinished(std::vector<ClipArt>& clips) {
    // "Ta-da": arms flung out, stars all around, the bulb turns green.
    constexpr BotPose taDa{
        .y = -1, .face = Face::happy, .left = Arm::wave, .right = Arm::wave, .bulb = Bulb::green};
    constexpr BotPose taDaLow{
        .face = Face::happy, .left = Arm::wave, .right = Arm::wave, .bulb = Bulb::green};
    clips.push_back(posedClip("finished",
                              {{2, rest},
                               {3, BotPose{.crouch = 1, .face = Face::happy}},
                               {10, taDa},
                               {10, taDaLow},
                               {4, BotPose{.face = Face::happy, .bulb = Bulb::green}},
                               {4, BotPose{.face = Face::happy}},
                               {3, rest}},
                              [](Canvas& canvas, int t, const BotPose&) {
                                  // Twinkles run for frames 5 to 26, covering both ta-da holds (5
                                  // to 24) and two frames after. Shifting by 5 starts the first
                                  // star at age 0.
                                  if (t >= 5 && t < 27)
                                      drawTwinkles(canvas, t - 5, {{0, 0}, {17, 1}, {0, 13}, {17, 10}});
                              }));
}

void addSad(std::vector<ClipArt>& clips) {
    // The bot droops: sad eyes, a sinking body, the antenna bent and dark, one tear.
    constexpr BotPose glum{.crouch = 1, .face = Face::sad, .bulb = Bulb::off, .antennaLean = -1};
    // The keys total 44 frames, with the glum pose held for frames 10 to 31.
    clips.push_back(posedClip("sad",
                              {{2, rest},
                               {4, BotPose{.face = Face::sad}},
                               {4, BotPose{.crouch = 1, .face = Face::sad, .bulb = Bulb::off}},
                               {22, glum},
                               {4, BotPose{.face = Face::sad}},
                               {4, BotPose{.face = Face::open, .lookY = 1}},
                               {4, rest}},
                              [](Canvas& canvas, int t, const BotPose& pose) {
                                  // A tear wells under the left eye and falls to the ground.
                                  if (t < 12 || t >= 32) return;
                                  // Anchored to the screen origin of the current pose, so the tear
                                  // moves with the body.
                                  const Point screen = screenOrigin(pose);
                                  // Frames 12 to 31 fall within the glum hold, and fall steps
                                  // every two frames. At t 16 fall is 2 and a two-pixel streak
                                  // covers rows +5 and +6; at fall 0 only one pixel shows.
                                  const int fall = (t - 12) / 2;
                                  canvas.fill(screen.x, screen.y + 3 + fall, 1, fall == 0 ? 1 : 2, 'B');
                              }));
}

void addConfused(std::vector<ClipArt>& clips) {
    // A puzzled look, a scratch of the head, the antenna askew and a question mark that pops up.
    constexpr BotPose scratchA{.headX = -1, .face = Face::puzzled, .right = Arm::up, .antennaLean = 1};
    constexpr BotPose scratchB{.headX = -1, .face = Face::puzzled, .right = Arm::wave, .antennaLean = 1};
    clips.push_back(posedClip("confused",
                              {{2, rest},
                               {4, BotPose{.face = Face::puzzled}},
                               {4, scratchA},
                               {4, scratchB},
                               {4, scratchA},
                               {4, scratchB},
                               {4, scratchA},
                               {6, BotPose{.face = Face::puzzled, .antennaLean = 1}},
                               {4, BotPose{.lookX = -1}},
                               {4, rest}},
                              [](Canvas& canvas, int t, const BotPose&) {
                                  // The question mark shows over the scratches and the six-frame
                                  // hold (frames 6 to 31). It sits a pixel lower for its first two
                                  // frames, so it appears to pop up.
                                  if (t >= 6 && t < 32) canvas.stamp(question, 1, t < 8 ? 2 : 1);
                              }));
}

void addApproving(std::vector<ClipArt>& clips) {
    // A green check on the screen, a thumbs-up and a nod.
    constexpr BotPose approve{.face = Face::check, .right = Arm::up, .bulb = Bulb::green};
    constexpr BotPose nod{.headY = 1, .face = Face::check, .right = Arm::up, .bulb = Bulb::green};
    clips.push_back(posedClip("approving",
                              {{2, rest},
                               {3, BotPose{.face = Face::happy}},
                               {3, BotPose{.face = Face::check, .right = Arm::out}},
                               {6, approve},
                               {3, nod},
                               {4, approve},
                               {3, nod},
                               {6, approve},
                               {3, BotPose{.face = Face::check, .right = Arm::out}},
                               {3, rest}},
                              [](Canvas& canvas, int, const BotPose& pose) {
                                  // Only the approve and nod keys raise the right arm, so the out
                                  // keys around them show no thumb.
                                  if (pose.right != Arm::up) return;
                                  const Point hand = rightHand(pose);
                                  canvas.stamp(thumbUp, hand.x, hand.y - 4);
                              }));
}

void addFailed(std::vector<ClipArt>& clips) {
    // A jolt, crossed-out eyes, a slump with the bulb blown and smoke rising from the antenna.
    constexpr BotPose slump{.crouch = 1, .face = Face::crossed, .bulb = Bulb::off, .antennaLean = -1};
    clips.push_back(posedClip("failed",
                              {{2, rest},
                               {3, BotPose{.y = -1, .face = Face::wide, .left = Arm::up, .right = Arm::up}},
                               {4, BotPose{.face = Face::crossed, .bulb = Bulb::red}},
                               {3, BotPose{.crouch = 1, .face = Face::crossed, .bulb = Bulb::red}},
                               {20, slump},
                               {4, BotPose{.crouch = 1, .face = Face::closed}},
                               {4, BotPose{.face = Face::closed}},
                               {4, rest}},
                              [](Canvas& canvas, int t, const BotPose& pose) {
                                  // The smoke spans exactly the 20-frame slump, frames 12 to 31.
                                  if (t < 12 || t >= 32) return;
                                  const Point bulb = bulbOrigin(pose);
                                  for (const int start : {0, 10}) {
                                      // Two puffs run half of a 20-frame cycle apart. Each is
                                      // small for ages 0 to 7, then large, and drifts one pixel
                                      // right and up every five frames, so at age 12 a large puff
                                      // sits at (bulb.x + 3, bulb.y - 5).
                                      const int age = (t - 12 + start) % 20;
                                      canvas.stamp(age < 8 ? Sprite(puffSmall) : Sprite(puffLarge),
                                                   bulb.x + 1 + age / 5, bulb.y - 3 - age / 5);
                                  }
                              }));
}

void addWaking(std::vector<ClipArt>& clips) {
    // A big stretch on tiptoe, arms high, eyes squeezed shut, then a blink awake.
    constexpr BotPose stretch{.y = -1, .face = Face::squint, .left = Arm::up, .right = Arm::up};
    // The keys total 39 frames; the short closed-eye key after the rest key is the blink awake.
    clips.push_back(
        posedClip("waking", {{2, rest},
                             {3, BotPose{.face = Face::closed}},
                             {4, BotPose{.crouch = 1, .face = Face::closed}},
                             {3, BotPose{.face = Face::closed, .left = Arm::out, .right = Arm::out}},
                             {12, stretch},
                             {3, BotPose{.face = Face::closed, .left = Arm::out, .right = Arm::out}},
                             {3, BotPose{.face = Face::closed}},
                             {3, rest},
                             {2, BotPose{.face = Face::closed}},
                             {4, rest}}));
}

void addLaughing(std::vector<ClipArt>& clips) {
    // Eyes screwed up, hands on the belly, the whole bot shaking.
    clips.push_back(paintClip("laughing", 36, [](Canvas& canvas, int t) {
        // Built frame by frame rather than from a timeline; frames 0 to 1 and 33 to 35 keep the
        // default pose.
        BotPose pose;
        if (t >= 2 && t < 30) {
            pose.face = Face::squint;
            pose.left = pose.right = Arm::front;
            // The body hops every two frames and the head sways every four, so the two move out of
            // step.
            pose.y = (t / 2) % 2 == 0 ? 0 : -1;
            pose.headX = (t / 4) % 2 == 0 ? 0 : 1;
        } else if (t >= 30 && t < 33) {
            // Frames 30 to 32 hold a plain happy face before the default pose returns.
            pose.face = Face::happy;
        }
        drawBot(canvas, pose);
        // Shakes show in four-frame bursts where t / 4 is even: 8 to 11, 16 to 19 and 24 to 27.
        if (t >= 4 && t < 28 && (t / 4) % 2 == 0) {
            // Little shakes either side of the head.
            canvas.fill(1, 8, 2, 1, 'Z');
            canvas.fill(1, 11, 2, 1, 'Z');
            canvas.fill(19, 8, 2, 1, 'Z');
            canvas.fill(19, 11, 2, 1, 'Z');
        }
    }));
}

void addExcited(std::vector<ClipArt>& clips) {
    // Quick hops with the arms pumping, sparkling eyes and a bulb that flashes every colour.
    clips.push_back(paintClip("excited", 36, [](Canvas& canvas, int t) {
        BotPose pose;
        if (t >= 2 && t < 32) {
            constexpr int heights[6] = {0, -1, -2, -2, -1, 0};
            constexpr Bulb bulbs[4] = {Bulb::amber, Bulb::green, Bulb::blue, Bulb::red};
            // A six-frame hop cycle counted from frame 2: the height rises to -2 and back, with a
            // crouch on hop 0.
            const int hop = (t - 2) % 6;
            pose.face = Face::wide;
            pose.y = heights[hop];
            pose.crouch = hop == 0 ? 1 : 0;
            // The arms swap roles each hop: cycles 0, 2 and 4 raise the left arm, and the odd
            // cycles raise the right.
            const bool leftUp = ((t - 2) / 6) % 2 == 0;
            pose.left = leftUp ? Arm::up : Arm::wave;
            pose.right = leftUp ? Arm::wave : Arm::up;
            // The bulb changes every three frames, indexed from t rather than t - 2, so at t 2 it
            // shows bulbs[0] and at t 3 bulbs[1].
            pose.bulb = bulbs[(t / 3) % 4];
        } else if (t >= 32 && t < 34) {
            // Frames 32 and 33 keep wide eyes for a beat before the default pose at 34 and 35.
            pose.face = Face::wide;
        }
        drawBot(canvas, pose);
        // Twinkle ages use t directly, so at t 4 the two spots are at ages 4 and 7.
        if (t >= 4 && t < 30) drawTwinkles(canvas, t, {{17, 0}, {0, 3}});
    }));
}

}  // namespace

// Call order only affects where the clips land before allClips sorts them by name.
void addReactions(std::vector<ClipArt>& clips) {
    addHappy(clips);
    addFinished(clips);
    addSad(clips);
    addConfused(clips);
    addApproving(clips);
    addFailed(clips);
    addWaking(clips);
    addLaughing(clips);
    addExcited(clips);
}

}  // namespace zibble::art
