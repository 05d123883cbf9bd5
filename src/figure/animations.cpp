/*
 * Builds every fixed animation of the figure, each in a function-local static that is filled on
 * the first call and returned by reference afterwards. Pose-based lists get their images from
 * anim::fixedPoseImage, directly or through the small frame-appending helpers (rise, bob, sink,
 * hold, hops, calling), so equal poses anywhere share one image. Laptop-based lists slice
 * laptopSequence through laptopStepFrames and index the cached laptopImages. A constant table maps
 * each name to its accessor, and fixedAnimationNamed searches it, so looking a list up by name
 * builds it on demand.
 */
#include "figure/animations.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "figure/anim_support.h"
#include "figure/render.h"
#include "figure/scenes.h"
#include "figure/tables.h"

namespace zibble {

using anim::PoseStep;

// Built once from the default pose; every call returns the same ImageRef.
ImageRef restImage() {
    static const ImageRef image = anim::fixedPoseImage(Pose{});
    return image;
}

// Kept in the order of laptopFrames, so images[i] is the image of laptopFrames[i];
// laptopStepFrames and typingCycle rely on that index match.
const std::vector<ImageRef>& laptopImages() {
    static const std::vector<ImageRef> images = [] {
        std::vector<ImageRef> list;
        list.reserve(laptopFrames.size());
        for (const Grid& grid : laptopFrames)
            list.push_back(anim::fixedGridImage(grid));
        return list;
    }();
    return images;
}

// `from` is clipped to 0…steps and `to` to from…steps, so an inverted range yields an empty list
// rather than running backwards: for example (-3, 5) becomes 0…5, five frames, and (8, 2) becomes
// 8…8, no frames.
FrameList laptopStepFrames(int from, int to) {
    const int steps = static_cast<int>(laptopSequence.size());
    from = std::clamp(from, 0, steps);
    to = std::clamp(to, from, steps);
    FrameList list{"laptopFrames", {}};
    const std::vector<ImageRef>& images = laptopImages();
    for (int i = from; i < to; ++i) {
        // Each step's frame must be a valid index into laptopImages, since it is used unchecked
        // below.
        const LaptopStep step = laptopSequence[static_cast<std::size_t>(i)];
        // Dividing by 12.0 keeps the duration fractional: 3 ticks give 0.25 s and 6 ticks 0.5 s.
        list.frames.push_back(Frame{images[static_cast<std::size_t>(step.frame)], step.ticks / 12.0});
    }
    return list;
}

namespace {

// --- The usage-limit family ---------------------------------------------------------------------------

Pose lifted(Pose pose, double lift) {
    // The pose is taken by value, so the caller's pose keeps its lift.
    pose.lift = lift;
    return pose;
}

// The figure comes up from below the canvas and overshoots.
void rise(FrameList& list, const Pose& pose) {
    // Four 0.07 s frames, 0.28 s in all; the last lift of 1.5 sits above rest before bob starts at
    // 0.
    for (double lift : {-20.0, -12.0, -4.0, 1.5})
        list.frames.push_back(Frame{anim::fixedPoseImage(lifted(pose, lift)), 0.07});
}

// k frames alternating between lift 0 and 1, starting at 0.
void bob(FrameList& list, const Pose& pose, int k) {
    // i % 2 gives 0, 1, 0, 1 …; with k = 8 that is four up-and-down cycles of 0.7 s, 2.8 s in all.
    for (int i = 0; i < k; ++i)
        list.frames.push_back(Frame{anim::fixedPoseImage(lifted(pose, i % 2)), 0.35});
}

// The mirror of rise without its overshoot: three 0.07 s frames from -4 down to -20, 0.21 s.
void sink(FrameList& list, const Pose& pose) {
    for (double lift : {-4.0, -12.0, -20.0})
        list.frames.push_back(Frame{anim::fixedPoseImage(lifted(pose, lift)), 0.07});
}

// A single frame; because images come from fixedPoseImage, holding a pose already used elsewhere
// adds no new image.
void hold(FrameList& list, const Pose& pose, double secs) {
    list.frames.push_back(Frame{anim::fixedPoseImage(pose), secs});
}

// Waving with a hard hat and a sign that is `squeeze` unfolded.
Pose withSign(bool stop, double squeeze, Eyes eyes = Eyes::open) {
    // Designated initializers must follow Pose's member order; every member not named keeps its
    // default.
    return Pose{.arms = Arms::waveOut, .eyes = eyes, .prop = Prop::sign(stop, squeeze), .hardHat = true};
}

// The happy hops of the celebrations: lift h, arms up, confetti k for k = 0 … 9.
constexpr std::array<double, 10> hopHeights{2, 4, 4, 2, 0, 2, 4, 4, 2, 0};

// Ten 0.1 s frames, 1.0 s in all; hopHeights makes two hops (2, 4, 4, 2, 0), and confetti index k
// advances with every frame, 0 to 9.
void hops(FrameList& list, Prop prop) {
    for (int k = 0; k < 10; ++k)
        hold(list,
             Pose{.lift = hopHeights[static_cast<std::size_t>(k)],
                  .arms = Arms::up,
                  .eyes = Eyes::happy,
                  .prop = prop,
                  .extra = Extra::confetti(k)},
             0.1);
}

// The attention and question calls: a mark that bounces three times, then stays with one blink.
FrameList calling(const char* name, Extra (*mark)(int)) {
    // Three bounces of three frames (0.22 + 0.12 + 0.22 s) and then three frames of 1.2, 0.1 and
    // 1.2 s: 12 frames, 4.18 s in all.
    FrameList list{name, {}};
    for (int i = 0; i < 3; ++i) {
        hold(list, Pose{.eyes = Eyes::wide, .extra = mark(0)}, 0.22);
        hold(list, Pose{.lift = 2, .eyes = Eyes::wide, .extra = mark(1)}, 0.12);
        hold(list, Pose{.eyes = Eyes::wide, .extra = mark(1)}, 0.22);
    }
    // After the bounces the eyes fall back to Pose's default, and the mark stays at index 0 for
    // the rest of the list.
    hold(list, Pose{.extra = mark(0)}, 1.2);
    hold(list, Pose{.eyes = Eyes::closed, .extra = mark(0)}, 0.1);
    hold(list, Pose{.extra = mark(0)}, 1.2);
    return list;
}

// Declared constexpr so the command lists below can use it inside their pose initializers; all of
// them share this untouched button.
constexpr Prop button = Prop::button(false, false);

// The first step of the laptop sequence that shows the frame; the sequence's end when none does.
constexpr int firstStepShowing(int frame) {
    // A plain linear scan that runs during constant evaluation, so laptopSequence must be usable
    // in constant expressions.
    for (std::size_t i = 0; i < laptopSequence.size(); ++i)
        if (laptopSequence[i].frame == frame) return static_cast<int>(i);
    // The sequence's size is the sentinel, which laptopStepFrames treats as the end of the
    // sequence.
    return static_cast<int>(laptopSequence.size());
}
// Computed at compile time, so editing laptopSequence moves the cut automatically; if frame 10
// never shows, typingStart takes the whole sequence.
constexpr int typingStartEnd = firstStepShowing(10);
// If frame 13 never shows, this equals the size and typingStop gets no laptop steps, only its
// closing pose.
constexpr int typingStopBegin = firstStepShowing(13);

}  // namespace

// 4 + 8 + 1 + 3 = 16 frames lasting 0.28 + 2.8 + 0.5 + 0.21 = 3.79 s, matching the header's
// figures.
const FrameList& limitSlow() {
    static const FrameList list = [] {
        FrameList l{"limitSlow", {}};
        const Pose slow = withSign(false, 1);
        rise(l, slow);
        bob(l, slow, 8);
        hold(l, slow, 0.5);
        sink(l, slow);
        return l;
    }();
    return list;
}

// 4 + 1 + 4 + 1 + 10 + 3 = 23 frames; 0.28 + 0.5 + 0.28 + 0.3 + 3.5 + 0.21 = 5.07 s.
const FrameList& limitStop() {
    static const FrameList list = [] {
        FrameList l{"limitStop", {}};
        rise(l, withSign(false, 1));
        hold(l, withSign(false, 1), 0.5);
        // The slow sign folds shut and unfolds as a stop sign.
        hold(l, withSign(false, 0.5), 0.07);
        // The sign changes kind between the two most folded frames, both at squeeze 0.15; the eyes
        // go wide at the same moment.
        hold(l, withSign(false, 0.15), 0.07);
        hold(l, withSign(true, 0.15, Eyes::wide), 0.07);
        hold(l, withSign(true, 0.5, Eyes::wide), 0.07);
        hold(l, withSign(true, 1, Eyes::wide), 0.3);
        bob(l, withSign(true, 1, Eyes::wide), 10);
        sink(l, withSign(true, 1, Eyes::wide));
        return l;
    }();
    return list;
}

// 1 + 6 + 1 + 10 + 1 = 19 frames; 0.5 + 0.72 + 0.3 + 1.0 + 0.5 = 3.02 s.
const FrameList& limitReset() {
    static const FrameList list = [] {
        FrameList l{"limitReset", {}};
        hold(l, Pose{.eyes = Eyes::wide, .prop = Prop::battery(0)}, 0.5);
        // Charge levels 1 to 6 at 0.12 s each; level 0 opens the list and level 6 is kept through
        // the hops.
        for (int n = 1; n <= 6; ++n)
            hold(l, Pose{.eyes = Eyes::wide, .prop = Prop::battery(n)}, 0.12);
        hold(l, Pose{.eyes = Eyes::happy, .prop = Prop::battery(6)}, 0.3);
        hops(l, Prop::battery(6));
        // Confetti index 10 is one past the last index used in hops, giving a final frame of its
        // own.
        hold(l, Pose{.eyes = Eyes::happy, .prop = Prop::battery(6), .extra = Extra::confetti(10)}, 0.5);
        return l;
    }();
    return list;
}

// --- Poses ---------------------------------------------------------------------------------------------

const FrameList& blink() {
    // A single closed-eye frame of 0.1 s.
    static const FrameList list = anim::fixedPoseFrames("blink", {{Pose{.eyes = Eyes::closed}, 0.1}});
    return list;
}

// Closed, open, closed: 0.28 s in all.
const FrameList& doubleBlink() {
    static const FrameList list = anim::fixedPoseFrames("doubleBlink", {
                                                                           {Pose{.eyes = Eyes::closed}, 0.08},
                                                                           {Pose{}, 0.12},
                                                                           {Pose{.eyes = Eyes::closed}, 0.08},
                                                                       });
    return list;
}

// The blink keeps lookX at 0.9, so the eyes close while still turned right; 2.03 s in all.
const FrameList& lookAround() {
    static const FrameList list =
        anim::fixedPoseFrames("lookAround", {
                                                {Pose{.lookX = -0.9}, 0.7},
                                                {Pose{}, 0.15},
                                                {Pose{.lookX = 0.9}, 0.7},
                                                {Pose{.eyes = Eyes::closed, .lookX = 0.9}, 0.08},
                                                {Pose{.lookX = 0.9}, 0.3},
                                                {Pose{}, 0.1},
                                            });
    return list;
}

// Three wave cycles of 0.32 s, 0.96 s, then a 0.4 s happy frame.
const FrameList& hello() {
    static const FrameList list =
        anim::fixedPoseFrames("hello", {
                                           {Pose{.arms = Arms::waveUp}, 0.16},
                                           {Pose{.arms = Arms::waveOut}, 0.16},
                                           {Pose{.arms = Arms::waveUp}, 0.16},
                                           {Pose{.arms = Arms::waveOut}, 0.16},
                                           {Pose{.arms = Arms::waveUp}, 0.16},
                                           {Pose{.arms = Arms::waveOut}, 0.16},
                                           {Pose{.arms = Arms::waveUp, .eyes = Eyes::happy}, 0.4},
                                       });
    return list;
}

// The two lift-4 frames have equal poses and so share one image; 0.68 s in all.
const FrameList& tapReaction() {
    static const FrameList list = anim::fixedPoseFrames(
        "tapReaction", {
                           {Pose{.lift = 2, .arms = Arms::up}, 0.07},
                           {Pose{.lift = 4, .arms = Arms::up, .eyes = Eyes::happy}, 0.09},
                           {Pose{.lift = 4, .arms = Arms::up, .eyes = Eyes::happy}, 0.09},
                           {Pose{.lift = 2, .arms = Arms::up}, 0.07},
                           {Pose{}, 0.1},
                           {Pose{.eyes = Eyes::closed}, 0.08},
                           {Pose{}, 0.1},
                           {Pose{.eyes = Eyes::closed}, 0.08},
                       });
    return list;
}

// 1.8 s in all, with the eyes shut while the arms are up.
const FrameList& stretch() {
    static const FrameList list =
        anim::fixedPoseFrames("stretch", {
                                             {Pose{.arms = Arms::up, .eyes = Eyes::closed}, 0.5},
                                             {Pose{.lift = 1, .arms = Arms::up, .eyes = Eyes::closed}, 0.6},
                                             {Pose{.arms = Arms::up, .eyes = Eyes::closed}, 0.2},
                                             {Pose{.eyes = Eyes::half}, 0.4},
                                             {Pose{}, 0.1},
                                         });
    return list;
}

// The spark index runs 0 to 3 and back, and each repeated index reuses its image; 14 frames of
// 0.12 s (1.68 s), then 0.5 s of the happy pose.
const FrameList& sparkle() {
    static const FrameList list = [] {
        FrameList l{"sparkle", {}};
        for (int k : {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1})
            hold(l, Pose{.lookX = 0.8, .lookY = -0.6, .extra = Extra::spark(k)}, 0.12);
        hold(l, Pose{.eyes = Eyes::happy, .extra = Extra::spark(3)}, 0.5);
        return l;
    }();
    return list;
}

// The two yawn frames differ in lift and arms, and the eyes half-close again before returning to
// the default; 2.15 s.
const FrameList& yawn() {
    static const FrameList list = anim::fixedPoseFrames(
        "yawn", {
                    {Pose{.eyes = Eyes::half}, 0.25},
                    {Pose{.lift = 1, .arms = Arms::up, .eyes = Eyes::closed, .yawn = true}, 0.9},
                    {Pose{.eyes = Eyes::closed, .yawn = true}, 0.3},
                    {Pose{.eyes = Eyes::half}, 0.6},
                    {Pose{}, 0.1},
                });
    return list;
}

// attention and question differ only in the mark function handed to calling.
const FrameList& attention() {
    static const FrameList list = calling("attention", Extra::alert);
    return list;
}

const FrameList& question() {
    static const FrameList list = calling("question", Extra::question);
    return list;
}

// Ends on the book at index 0 with glasses on, held 0.3 s; 0.85 s in all.
const FrameList& readingStart() {
    static const FrameList list = anim::fixedPoseFrames(
        "readingStart", {
                            {Pose{.glasses = true}, 0.3},
                            {Pose{.lookY = 0.6, .prop = Prop::book(-1), .glasses = true}, 0.25},
                            {Pose{.lookY = 0.6, .prop = Prop::book(0), .glasses = true}, 0.3},
                        });
    return list;
}

// Starts on the same book(-1) pose as readingStart's middle frame and ends with the glasses still
// on; 0.5 s.
const FrameList& readingStop() {
    static const FrameList list = anim::fixedPoseFrames(
        "readingStop", {
                           {Pose{.lookY = 0.6, .prop = Prop::book(-1), .glasses = true}, 0.25},
                           {Pose{.glasses = true}, 0.25},
                       });
    return list;
}

// The last frame's pose is the same as commandLoop's first, so the two lists meet on one shared
// image.
const FrameList& commandStart() {
    static const FrameList list = anim::fixedPoseFrames(
        "commandStart", {
                            {Pose{.extra = Extra::poof}, 0.12},
                            {Pose{.prop = button}, 0.2},
                            {Pose{.arms = Arms::press(false), .lookX = 0.9, .prop = button}, 0.2},
                        });
    return list;
}

const FrameList& commandLoop() {
    static const FrameList list = [] {
        FrameList l{"commandLoop", {}};
        hold(l, Pose{.arms = Arms::press(false), .lookX = 0.9, .prop = button}, 0.15);
        for (int i = 0; i < 3; ++i) {
            hold(l, Pose{.arms = Arms::press(true), .lookX = 0.9, .prop = Prop::button(true, true)}, 0.3);
            hold(l, Pose{.arms = Arms::press(true), .lookX = 0.9, .prop = Prop::button(true, false)}, 0.3);
        }
        return l;
    }();
    return list;
}

// The button alone, then the poof with no prop: 0.27 s.
const FrameList& commandStop() {
    static const FrameList list = anim::fixedPoseFrames("commandStop", {
                                                                           {Pose{.prop = button}, 0.15},
                                                                           {Pose{.extra = Extra::poof}, 0.12},
                                                                       });
    return list;
}

// Lift 0, 2, 4, 4, 2, 0 with the button kept in view, then 0.4 s happy: 0.9 s in all.
const FrameList& commandPassed() {
    static const FrameList list = anim::fixedPoseFrames(
        "commandPassed", {
                             {Pose{.prop = button}, 0.1},
                             {Pose{.lift = 2, .arms = Arms::up, .eyes = Eyes::happy, .prop = button}, 0.08},
                             {Pose{.lift = 4, .arms = Arms::up, .eyes = Eyes::happy, .prop = button}, 0.08},
                             {Pose{.lift = 4, .arms = Arms::up, .eyes = Eyes::happy, .prop = button}, 0.08},
                             {Pose{.lift = 2, .arms = Arms::up, .eyes = Eyes::happy, .prop = button}, 0.08},
                             {Pose{.arms = Arms::up, .eyes = Eyes::happy, .prop = button}, 0.08},
                             {Pose{.eyes = Eyes::happy, .prop = button}, 0.4},
                         });
    return list;
}

// A shrug with sweat and a blink in the middle, then back to the plain button: 1.72 s.
const FrameList& commandFailed() {
    static const FrameList list = anim::fixedPoseFrames(
        "commandFailed",
        {
            {Pose{.prop = button}, 0.1},
            {Pose{.arms = Arms::shrug, .eyes = Eyes::half, .prop = button, .extra = Extra::sweat}, 0.7},
            {Pose{.arms = Arms::shrug, .eyes = Eyes::closed, .prop = button, .extra = Extra::sweat}, 0.12},
            {Pose{.arms = Arms::shrug, .eyes = Eyes::half, .prop = button, .extra = Extra::sweat}, 0.6},
            {Pose{.prop = button}, 0.2},
        });
    return list;
}

// 0.4 s in all.
const FrameList& boxStart() {
    static const FrameList list = anim::fixedPoseFrames("boxStart", {
                                                                        {Pose{.extra = Extra::poof}, 0.1},
                                                                        {Pose{.prop = Prop::box}, 0.3},
                                                                    });
    return list;
}

// Twelve 0.25 s frames, 3 s, alternating step 1 at rest with step 2 raised by 0.5.
const FrameList& boxLoop() {
    static const FrameList list = [] {
        FrameList l{"boxLoop", {}};
        for (int i = 0; i < 6; ++i) {
            hold(l, Pose{.prop = Prop::box, .step = 1}, 0.25);
            hold(l, Pose{.lift = 0.5, .prop = Prop::box, .step = 2}, 0.25);
        }
        return l;
    }();
    return list;
}

// The box is held 0.2 s and then dropped for a 0.4 s happy frame.
const FrameList& boxStop() {
    static const FrameList list = anim::fixedPoseFrames("boxStop", {
                                                                       {Pose{.prop = Prop::box}, 0.2},
                                                                       {Pose{.eyes = Eyes::happy}, 0.4},
                                                                   });
    return list;
}

// Its last pose (lift -3, tucked, closed) is sleepLoop's first, so the two share that image.
const FrameList& fallAsleep() {
    static const FrameList list = anim::fixedPoseFrames(
        "fallAsleep", {
                          {Pose{.eyes = Eyes::half}, 0.2},
                          {Pose{.lift = -1.5, .arms = Arms::tucked, .eyes = Eyes::closed}, 0.2},
                          {Pose{.lift = -3, .arms = Arms::tucked, .eyes = Eyes::closed}, 0.3},
                      });
    return list;
}

// 3.2 s per pass, the z mark growing from none to z(2).
const FrameList& sleepLoop() {
    static const FrameList list = anim::fixedPoseFrames(
        "sleepLoop",
        {
            {Pose{.lift = -3, .arms = Arms::tucked, .eyes = Eyes::closed}, 1.0},
            {Pose{.lift = -3, .arms = Arms::tucked, .eyes = Eyes::closed, .extra = Extra::z(1)}, 1.0},
            {Pose{.lift = -3, .arms = Arms::tucked, .eyes = Eyes::closed, .extra = Extra::z(2)}, 1.2},
        });
    return list;
}

// The last two frames have equal poses and share one image, giving 1.6 s of z(2); 3.2 s in all.
const FrameList& doze() {
    static const FrameList list =
        anim::fixedPoseFrames("doze", {
                                          {Pose{.eyes = Eyes::closed}, 0.8},
                                          {Pose{.eyes = Eyes::closed, .extra = Extra::z(1)}, 0.8},
                                          {Pose{.eyes = Eyes::closed, .extra = Extra::z(2)}, 1.0},
                                          {Pose{.eyes = Eyes::closed, .extra = Extra::z(2)}, 0.6},
                                      });
    return list;
}

// 1.1 s in all; the bang mark lasts through the first two frames.
const FrameList& wake() {
    static const FrameList list = anim::fixedPoseFrames(
        "wake", {
                    {Pose{.eyes = Eyes::wide, .extra = Extra::bang}, 0.45},
                    {Pose{.lift = 3, .arms = Arms::up, .eyes = Eyes::wide, .extra = Extra::bang}, 0.12},
                    {Pose{.lift = 1, .arms = Arms::up, .eyes = Eyes::wide}, 0.1},
                    {Pose{}, 0.15},
                    {Pose{.eyes = Eyes::closed}, 0.08},
                    {Pose{}, 0.12},
                    {Pose{.eyes = Eyes::closed}, 0.08},
                });
    return list;
}

// 16 frames of 0.38 s (6.08 s); lift alternates 0 and 1 through k % 2, note index k runs 0 to 15,
// and the eyes turn happy at k = 4 and k = 12.
const FrameList& musicLoop() {
    static const FrameList list = [] {
        FrameList l{"musicLoop", {}};
        for (int k = 0; k < 16; ++k) {
            const Eyes eyes = (k == 4 || k == 12) ? Eyes::happy : Eyes::open;
            hold(l, Pose{.lift = static_cast<double>(k % 2), .eyes = eyes, .extra = Extra::note(k)}, 0.38);
        }
        return l;
    }();
    return list;
}

// The ten hop frames with no prop and a 0.6 s confetti(10) finish: 11 frames, 1.6 s.
const FrameList& birthdayParty() {
    static const FrameList list = [] {
        FrameList l{"birthdayParty", {}};
        hops(l, Prop::none);
        hold(l, Pose{.eyes = Eyes::happy, .extra = Extra::confetti(10)}, 0.6);
        return l;
    }();
    return list;
}

// --- Typing --------------------------------------------------------------------------------------------

const FrameList& typingStart() {
    // laptopStepFrames names its list "laptopFrames", so the name is replaced here.
    static const FrameList list = [] {
        FrameList l = laptopStepFrames(0, typingStartEnd);
        l.name = "typingStart";
        return l;
    }();
    return list;
}

// The literals are unsigned to match the size_t loop variable; laptopImages must hold at least 13
// images for indices 10 to 12.
const FrameList& typingCycle() {
    static const FrameList list = [] {
        FrameList l{"typingCycle", {}};
        for (std::size_t frame : {10u, 11u, 12u})
            l.frames.push_back(Frame{laptopImages()[frame], laptopTick});
        return l;
    }();
    return list;
}

// Both typingCycle() calls return the same static list, so begin and end belong to one vector; 12
// copies give 36 frames whose ImageRefs all come from laptopImages.
const FrameList& typingLoop() {
    static const FrameList list = [] {
        FrameList l{"typingLoop", {}};
        for (int i = 0; i < 12; ++i)
            l.frames.insert(l.frames.end(), typingCycle().frames.begin(), typingCycle().frames.end());
        return l;
    }();
    return list;
}

// From the first step showing frame 13 to the end of the sequence, then a pose frame appended
// after the laptop frames.
const FrameList& typingStop() {
    static const FrameList list = [] {
        FrameList l = laptopStepFrames(typingStopBegin, static_cast<int>(laptopSequence.size()));
        l.name = "typingStop";
        hold(l, Pose{.eyes = Eyes::happy}, 0.6);
        return l;
    }();
    return list;
}

// --- Lookup by name --------------------------------------------------------------------------------

namespace {

// build returns a reference to a list kept for the whole process, so a pointer to its result never
// dangles.
struct NamedAnimation {
    std::string_view name;
    const FrameList& (*build)();
};

// The entry order is the order fixedAnimationNames reports; names must be unique, since lookup
// returns the first match. The last twelve accessors come from scenes.h.
constexpr auto namedAnimations = std::to_array<NamedAnimation>({
    {"limitSlow", limitSlow},
    {"limitStop", limitStop},
    {"limitReset", limitReset},
    {"blink", blink},
    {"doubleBlink", doubleBlink},
    {"lookAround", lookAround},
    {"hello", hello},
    {"tapReaction", tapReaction},
    {"stretch", stretch},
    {"sparkle", sparkle},
    {"yawn", yawn},
    {"attention", attention},
    {"question", question},
    {"readingStart", readingStart},
    {"readingStop", readingStop},
    {"commandStart", commandStart},
    {"commandLoop", commandLoop},
    {"commandStop", commandStop},
    {"commandPassed", commandPassed},
    {"commandFailed", commandFailed},
    {"boxStart", boxStart},
    {"boxLoop", boxLoop},
    {"boxStop", boxStop},
    {"fallAsleep", fallAsleep},
    {"sleepLoop", sleepLoop},
    {"doze", doze},
    {"wake", wake},
    {"musicLoop", musicLoop},
    {"birthdayParty", birthdayParty},
    {"typingStart", typingStart},
    {"typingCycle", typingCycle},
    {"typingLoop", typingLoop},
    {"typingStop", typingStop},
    {"chairStart", chairStart},
    {"channelChange", channelChange},
    {"chairStop", chairStop},
    {"munchSequence", munchSequence},
    {"boomStart", boomStart},
    {"boomStop", boomStop},
    {"surfingStart", surfingStart},
    {"surfingLoop", surfingLoop},
    {"surfingStop", surfingStop},
    {"bedStart", bedStart},
    {"bedCallLoop", bedCallLoop},
    {"bedStop", bedStop},
});

// Derived from namedAnimations at compile time, so the two arrays always have equal length and
// order.
constexpr std::array<std::string_view, namedAnimations.size()> animationNames = [] {
    std::array<std::string_view, namedAnimations.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = namedAnimations[i].name;
    return names;
}();

}  // namespace

// The span views a static array, so it stays valid for the life of the program.
std::span<const std::string_view> fixedAnimationNames() {
    return animationNames;
}

// A linear search over the table; calling build on a match constructs the list on first use, and
// any name not in the table gives nullptr.
const FrameList* fixedAnimationNamed(std::string_view name) {
    for (const NamedAnimation& entry : namedAnimations)
        if (entry.name == name) return &entry.build();
    return nullptr;
}

}  // namespace zibble
