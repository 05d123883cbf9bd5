/*
 * Checks the animation library against fixed expectations. Fixed frame lists must match a table of
 * frame counts and total seconds, and their lookup must be exact and ordered. Some tests compare
 * image pointers to check that images are shared or built anew. Others rasterize frames or turn
 * them into letter grids to check what is drawn. Lists built from random draws are driven by
 * `ScriptedRandom` and by `HighestRandom`, which answers the top of each range, so every weighted
 * choice and hold time can be traced to a known value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fake_random.h"
#include "figure/animations.h"
#include "figure/render.h"
#include "figure/scenes.h"
#include "figure/tables.h"
#include "pixel_picture.h"

namespace zibble {
namespace {

// A frame that is not a pose image fails the test, and a default pose is returned so the caller
// can go on without touching a null pointer.
const Pose& poseOf(const Frame& frame) {
    const auto* image = dynamic_cast<const PoseImage*>(frame.image.get());
    EXPECT_NE(image, nullptr);
    static const Pose none;
    return image ? image->pose() : none;
}

// Every fixed animation: its frame count and total seconds as the library's tables give them.
TEST(FixedAnimations, FrameCountsAndTotalsFollowTheTables) {
    struct Row {
        const char* name;
        std::size_t frames;
        double total;
    };
    // Totals are in seconds. Some are written in twelfths, for example `typingStart` at 17/12 ≈
    // 1.417 s, to match frame times counted in ticks.
    const Row table[] = {
        {"limitSlow", 16, 3.79},
        {"limitStop", 23, 5.07},
        {"limitReset", 19, 3.02},
        {"blink", 1, 0.1},
        {"doubleBlink", 3, 0.28},
        {"lookAround", 6, 2.03},
        {"hello", 7, 1.36},
        {"tapReaction", 8, 0.68},
        {"stretch", 5, 1.8},
        {"sparkle", 15, 2.18},
        {"yawn", 5, 2.15},
        {"attention", 12, 4.18},
        {"question", 12, 4.18},
        {"readingStart", 3, 0.85},
        {"readingStop", 2, 0.5},
        {"commandStart", 3, 0.52},
        {"commandLoop", 7, 1.95},
        {"commandStop", 2, 0.27},
        {"commandPassed", 7, 0.9},
        {"commandFailed", 5, 1.72},
        {"boxStart", 2, 0.4},
        {"boxLoop", 12, 3.0},
        {"boxStop", 2, 0.6},
        {"fallAsleep", 3, 0.7},
        {"sleepLoop", 3, 3.2},
        {"doze", 4, 3.2},
        {"wake", 7, 1.1},
        {"musicLoop", 16, 6.08},
        {"birthdayParty", 11, 1.6},
        {"typingStart", 12, 17.0 / 12},
        {"typingCycle", 3, 0.25},
        {"typingLoop", 36, 3.0},
        {"typingStop", 9, 10.0 / 12 + 0.6},
        {"chairStart", 13, 2.27},
        {"channelChange", 11, 2.38},
        {"chairStop", 9, 1.3},
        {"munchSequence", 6, 1.12},
        {"boomStart", 7, 1.09},
        {"boomStop", 5, 0.64},
        {"surfingStart", 6, 0.82},
        {"surfingLoop", 16, 1.92},
        {"surfingStop", 4, 0.52},
        {"bedStart", 7, 1.34},
        {"bedCallLoop", 16, 3.52},
        {"bedStop", 6, 0.94},
    };
    std::vector<std::string> tableNames;
    for (const Row& row : table) {
        tableNames.emplace_back(row.name);
        const FrameList* list = fixedAnimationNamed(row.name);
        ASSERT_NE(list, nullptr) << row.name;
        EXPECT_EQ(list->name, row.name);
        EXPECT_EQ(list->size(), row.frames) << row.name;
        EXPECT_NEAR(list->totalSeconds(), row.total, 1e-9) << row.name;
        // Every frame must carry an image; a null one would fail wherever the frame is drawn.
        for (const Frame& frame : list->frames)
            EXPECT_NE(frame.image, nullptr) << row.name;
    }
    // The lookup knows exactly these, in this order.
    const std::span<const std::string_view> names = fixedAnimationNames();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), tableNames);
    // Lookup is exact and case-sensitive: "Blink" misses though "blink" exists, and `restImage` is
    // not a fixed animation.
    EXPECT_EQ(fixedAnimationNamed("restImage"), nullptr);
    EXPECT_EQ(fixedAnimationNamed("Blink"), nullptr);
}

// `hello()` returns the same object on each call, and even a copy holds the same image pointers. A
// start animation shares its images with the fixed list it names.
TEST(FixedAnimations, ReplayingShowsTheSameImageObjects) {
    const FrameList first = hello();
    EXPECT_EQ(&hello(), &hello());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first.frames[i].image, hello().frames[i].image);
    EXPECT_EQ(restImage(), restImage());
    EXPECT_EQ(startAnimation(Activity::command).frames[0].image, commandStart().frames[0].image);
}

// `typingStart` runs from `laptop[0]` to `laptop[9]` and never reaches `laptop[10]`, the first
// image of the typing cycle. `typingStop` picks up at `laptop[13]`.
TEST(Typing, CutWhereFrameTenFirstShowsAndWhereFrameThirteenFirstShows) {
    const std::vector<ImageRef>& laptop = laptopImages();
    ASSERT_EQ(laptop.size(), 20u);
    const FrameList& start = typingStart();
    ASSERT_EQ(start.size(), 12u);
    for (const Frame& frame : start.frames)
        EXPECT_NE(frame.image, laptop[10]);
    EXPECT_EQ(start.frames.front().image, laptop[0]);
    EXPECT_DOUBLE_EQ(start.frames.front().secs, 4.0 / 12);
    EXPECT_EQ(start.frames.back().image, laptop[9]);

    const FrameList& stop = typingStop();
    ASSERT_EQ(stop.size(), 9u);
    EXPECT_EQ(stop.frames[0].image, laptop[13]);
    EXPECT_EQ(stop.frames[7].image, laptop[0]);  // the laptop put away, for two ticks
    EXPECT_DOUBLE_EQ(stop.frames[7].secs, 2.0 / 12);
    // The last frame is a happy pose held 0.6 s, which is the 0.6 in the table's total for
    // `typingStop`.
    EXPECT_EQ(poseOf(stop.frames[8]), Pose{.eyes = Eyes::happy});
    EXPECT_DOUBLE_EQ(stop.frames[8].secs, 0.6);

    const FrameList& loop = typingLoop();
    for (std::size_t i = 0; i < loop.size(); ++i)
        EXPECT_EQ(loop.frames[i].image, typingCycle().frames[i % 3].image) << i;
    EXPECT_EQ(typingCycle().frames[0].image, laptop[10]);
}

TEST(Typing, LaptopStepFramesClipToTheSequence) {
    // The arguments act as a begin and end index clipped to the 36 steps: (30, 99) keeps 30 to 35,
    // which is 6 frames. A reversed or empty range gives nothing, and all 36 steps last 43/12 s.
    EXPECT_EQ(laptopStepFrames(0, 36).size(), 36u);
    EXPECT_EQ(laptopStepFrames(30, 99).size(), 6u);
    EXPECT_TRUE(laptopStepFrames(-5, 0).empty());
    EXPECT_TRUE(laptopStepFrames(20, 10).empty());
    EXPECT_NEAR(laptopStepFrames(0, 36).totalSeconds(), 43.0 / 12, 1e-9);
}

TEST(LimitStop, SignFoldsShutBeforeItTurnsAndShowsNoWordWhileFolded) {
    const Rgba black = palette::black.toRgba(), white = palette::white.toRgba();
    // Tracks which face the sign shows, so a change can be checked against the fold.
    bool turned = false;
    for (const Frame& frame : limitStop().frames) {
        const Prop& sign = poseOf(frame).prop;
        ASSERT_EQ(sign.kind, Prop::Kind::sign);
        if (sign.stop != turned) {
            EXPECT_LT(sign.squeeze, 1.0) << "the sign turns only while folded";
            turned = sign.stop;
        }
        // Lettering is black on the slow sign and white on the stop sign; nothing else here uses them.
        const PixelBuffer pixels = rasterizeAtScale(*frame.image, 4);
        bool lettering = false;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                lettering = lettering || pixels.at(x, y) == black || pixels.at(x, y) == white;
        EXPECT_EQ(lettering, sign.squeeze >= 1.0) << "squeeze " << sign.squeeze;
    }
    // Ensures the sign really turns at least once during the animation.
    EXPECT_TRUE(turned);
}

// A source that always answers the top of the range it is asked for.
class HighestRandom : public Random {
  public:
    int uniformInt(int, int hi) override { return hi; }
    // Returns the largest double below `hi`, the nearest value to a top that is not itself drawn.
    // An empty or reversed range gives `lo`.
    double uniformReal(double lo, double hi) override {
        return hi > lo ? std::nextafter(hi, -std::numeric_limits<double>::infinity()) : lo;
    }
};

TEST(ReadingLoop, HoldsTurnsAPageAndSometimesBlinks) {
    ScriptedRandom random;
    // The first call draws 0, which blinks, giving 7 frames; the second draws 2, which does not,
    // giving 5. The real 0.8 becomes the first frame's hold.
    random.ints = {0, 2};
    random.reals = {0.8};
    const FrameList blinking = readingLoop(random);
    const FrameList plain = readingLoop(random);
    ASSERT_EQ(blinking.size(), 7u);
    ASSERT_EQ(plain.size(), 5u);
    EXPECT_EQ(blinking.name, "readingLoop");
    EXPECT_DOUBLE_EQ(blinking.frames[0].secs, 0.8);
    EXPECT_EQ(poseOf(blinking.frames[1]).eyes, Eyes::closed);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(poseOf(plain.frames[static_cast<std::size_t>(page)]).prop, Prop::book(page));
    EXPECT_DOUBLE_EQ(plain.frames.back().secs, 0.2);
    // Pointer inequality shows each call makes its own images.
    EXPECT_NE(plain.frames[0].image, blinking.frames[0].image);  // each call draws its own

    HighestRandom highest;  // the top of the range is possible
    // The hold's range tops out at 1.8. `nextafter` lands one step below, which `EXPECT_DOUBLE_EQ`
    // accepts.
    EXPECT_DOUBLE_EQ(readingLoop(highest).frames[0].secs, 1.8);
}

TEST(NightIdle, CandleFlickersAcrossTheWholeListFromFourteenToThirtyThreeFrames) {
    struct Case {
        int extra, ending;
        std::size_t frames;
    };
    // Pairs of (extra, ending) and their traced frame counts: (0, 0) gives 14, (16, 1) gives 32,
    // (16, 2) gives 33 and (5, 3) gives 19. Frame k always shows candle phase k % 3.
    for (const Case c : {Case{0, 0, 14}, Case{16, 1, 32}, Case{16, 2, 33}, Case{5, 3, 19}}) {
        ScriptedRandom random;
        random.ints = {c.extra, c.ending};
        const FrameList night = nightIdle(random);
        ASSERT_EQ(night.size(), c.frames) << c.ending;
        for (std::size_t k = 0; k < night.size(); ++k)
            EXPECT_EQ(poseOf(night.frames[k]).prop, Prop::candle(static_cast<int>(k % 3))) << k;
        EXPECT_EQ(poseOf(night.frames.back()),
                  Pose{.prop = Prop::candle(static_cast<int>((c.frames - 1) % 3))});
    }
}

TEST(IdleFlourish, WeightsPickEachFlourishOverItsShareOfTheRange) {
    struct Case {
        bool night;
        int drawn;
        const char* name;
    };
    // Each pair brackets one flourish's share of the draw. By day: blink 0–25, doubleBlink 26–35,
    // lookAround 36–51, sparkle 52–63, stretch 64–71, yawn 72–74. At night yawn's share grows to
    // 72–111.
    const Case cases[] = {
        {false, 0, "blink"},        {false, 25, "blink"},      {false, 26, "doubleBlink"},
        {false, 35, "doubleBlink"}, {false, 36, "lookAround"}, {false, 51, "lookAround"},
        {false, 52, "sparkle"},     {false, 63, "sparkle"},    {false, 64, "stretch"},
        {false, 71, "stretch"},     {false, 72, "yawn"},       {false, 74, "yawn"},
        {true, 72, "yawn"},         {true, 111, "yawn"},       {true, 71, "stretch"},
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        random.ints = {c.drawn};
        const FrameList flourish = idleFlourish(c.night, random);
        EXPECT_EQ(flourish.name, c.name) << c.drawn;
        // A flourish reuses the images of the fixed animation of the same name.
        EXPECT_EQ(flourish.frames[0].image, fixedAnimationNamed(c.name)->frames[0].image);
    }
    // The draw covers the total weight: 75 by day, 112 at night.
    HighestRandom highest;
    // `uniformInt` gives `hi`, so 74 by day and 111 at night are drawn, and both fall in yawn's
    // share.
    EXPECT_EQ(idleFlourish(false, highest).name, "yawn");
    EXPECT_EQ(idleFlourish(true, highest).name, "yawn");
}

TEST(AgentTrip, AgentsPopUpWalkOffAndComeBack) {
    const ImageRef base = blankImage(canvasSize);
    const FrameList leaving = agentTrip(base, true);
    const FrameList back = agentTrip(base, false);
    // Both trips last 14 frames of 0.08 s each.
    ASSERT_EQ(leaving.size(), 14u);
    ASSERT_EQ(back.size(), 14u);
    EXPECT_NEAR(leaving.totalSeconds(), 14 * 0.08, 1e-9);

    using testing::cellsOf;
    // One row of 34 empty cells, the width of the canvas grid.
    const std::string empty(34, '.');
    // Frame 0, leaving: one puff at column 20 on the bottom rows.
    const std::vector<std::string> first = cellsOf(*leaving.frames[0].image);
    EXPECT_EQ(first[19], empty.substr(0, 21) + "I" + empty.substr(0, 12));
    EXPECT_EQ(first[20], empty.substr(0, 20) + "III" + empty.substr(0, 11));
    EXPECT_EQ(first[22], empty);
    // Frame 13, leaving: all gone.
    for (const std::string& row : cellsOf(*leaving.frames[13].image))
        EXPECT_EQ(row, empty);
    // Coming back: nobody in frame 0; agent 0 walks in at column 32 in frame 1.
    for (const std::string& row : cellsOf(*back.frames[0].image))
        EXPECT_EQ(row, empty);
    const std::vector<std::string> second = cellsOf(*back.frames[1].image);
    // `substr(32)` takes the last two columns, where the incoming agent first appears.
    EXPECT_EQ(second[19].substr(32), ".X");
    EXPECT_EQ(second[21].substr(32), "XX");
    // The base picture shows under the agents.
    const std::vector<std::string> overRest = cellsOf(*agentTrip(restImage(), true).frames[13].image);
    EXPECT_EQ(overRest, cellsOf(*restImage()));
}

TEST(WorkByActivity, StartLoopAndStopOfEachActivity) {
    struct Case {
        Activity activity;
        const char *start, *loop, *stop;
    };
    const Case cases[] = {
        {Activity::typing, "typingStart", "typingLoop", "typingStop"},
        {Activity::reading, "readingStart", "readingLoop", "readingStop"},
        {Activity::surfing, "surfingStart", "surfingLoop", "surfingStop"},
        {Activity::command, "commandStart", "commandLoop", "commandStop"},
    };
    ScriptedRandom random;
    for (const Case& c : cases) {
        EXPECT_EQ(startAnimation(c.activity).name, c.start);
        EXPECT_EQ(loopAnimation(c.activity, random).name, c.loop);
        EXPECT_EQ(stopAnimation(c.activity).name, c.stop);
    }
    // The reading loop is built anew on each request.
    EXPECT_NE(loopAnimation(Activity::reading, random).frames[0].image,
              loopAnimation(Activity::reading, random).frames[0].image);
    // The surfing loop is the fixed list itself, so it shares its images with `surfingLoop()`.
    EXPECT_EQ(loopAnimation(Activity::surfing, random).frames[0].image, surfingLoop().frames[0].image);
}

}  // namespace
}  // namespace zibble
