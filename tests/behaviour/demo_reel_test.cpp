/*
 * Checks the demo reel both as data and as played. The data tests build the reel with demoReel and
 * demoScenes from a scripted random. For each item they check the name, with any +pause suffix
 * cut, against the scene order, then the closing one-second pause and the look. The play tests
 * give a delegate a demo hook that calls startDemo, advance the clock over the reel, and check
 * what plays, and in which look, during and after the reel.
 */
#include "behaviour/demo_reel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviour/taps.h"
#include "figure/animations.h"
#include "figure/scenes.h"
#include "mornix_fixture.h"

namespace zibble {
namespace {

// The default Look, which every scene item of the reel carries.
const Look plain{};

// Cuts one trailing +pause, so hello+pause compares as hello; other names, including ones shorter
// than the suffix, pass unchanged.
std::string withoutPause(const std::string& name) {
    const std::string pause = "+pause";
    if (name.size() >= pause.size() && name.compare(name.size() - pause.size(), pause.size(), pause) == 0)
        return name.substr(0, name.size() - pause.size());
    return name;
}

// A pause is a last rest frame of exactly 1.0 s in a list whose name ends in +pause; an empty list
// never counts.
bool endsInPause(const FrameList& frames) {
    return !frames.empty() && frames.frames.back().image == restImage() && frames.frames.back().secs == 1.0 &&
           frames.name.ends_with("+pause");
}

// The scenes in reel order; the night flourish of scene 14 is a random choice.
const std::vector<std::string> sceneNames{
    "hello",
    "typingStart+typingLoop+typingStop",
    "readingStart+readingLoop+readingLoop+readingStop",
    "surfingStart+surfingLoop+surfingStop",
    "commandStart+commandLoop+commandPassed+commandLoop+commandFailed+commandStop",
    "typingLoop+agentTrip+typingLoop+agentTrip",
    "attention",
    "question",
    "boomStart+boomLoop+boomLoop+boomStop",
    "bedStart+bedCallLoop+bedCallLoop+bedStop",
    "chairStart+watchLoop+channelChange+watchLoop+chairStop",
    "boxStart+boxLoop+boxStop",
    "musicLoop",
    "nightIdle+*+doze",
    "birthdayParty",
    "limitSlow",
    "limitStop",
    "limitReset",
    "blink",
    "doubleBlink",
    "lookAround",
    "sparkle",
    "stretch",
    "tapReaction",
    "fallAsleep+sleepLoop+wake",
};

void expectScene(const std::string& name, const std::string& expected) {
    // The night scene's middle is random, so only its nightIdle+ start and its +doze end are
    // checked.
    if (expected == "nightIdle+*+doze") {
        EXPECT_TRUE(name.starts_with("nightIdle+") && name.ends_with("+doze")) << name;
    } else {
        EXPECT_EQ(name, expected);
    }
}

// The showcase reel is the 25 scenes followed by 6 showcase items, 31 in all.
TEST(DemoReel, ShowsEachSceneOnceThenTheShowcaseOfLooks) {
    ScriptedRandom random{3};
    const DemoReel reel = demoReel(DemoLooks::showcase, random);
    ASSERT_EQ(reel.size(), 31u);
    for (std::size_t i = 0; i < sceneNames.size(); ++i) {
        SCOPED_TRACE(i + 1);
        expectScene(withoutPause(reel[i].frames.name), sceneNames[i]);
        EXPECT_TRUE(endsInPause(reel[i].frames));
        EXPECT_EQ(reel[i].look, plain);
    }
    struct Showcase {
        const char* frames;
        Look look;
        bool pause;
    };
    // The typingCycle items are the only showcase items without a closing pause.
    const std::vector<Showcase> showcase{
        {"musicLoop+typingStart+typingLoop+typingStop", {std::nullopt, true, 0}, true},
        {"nightIdle+*+doze", {Hat::nightcap, false, 0}, true},
        {"typingCycle+typingCycle+typingCycle+typingCycle", {std::nullopt, false, 1}, false},
        {"typingCycle+typingCycle+typingCycle+typingCycle", {std::nullopt, false, 2}, false},
        {"typingLoop", {std::nullopt, false, 3}, true},
        {"birthdayParty+lookAround", {Hat::party, false, 0}, true},
    };
    for (std::size_t i = 0; i < showcase.size(); ++i) {
        SCOPED_TRACE("showcase " + std::to_string(i + 1));
        // Showcase items follow the scenes, so showcase 1 is reel item 25.
        const DemoItem& item = reel[sceneNames.size() + i];
        expectScene(withoutPause(item.frames.name), showcase[i].frames);
        EXPECT_EQ(endsInPause(item.frames), showcase[i].pause);
        EXPECT_EQ(item.look, showcase[i].look);
    }
}

// All six demoLooks are shown for each scene, 25 × 6 = 150; item i is scene i / 6 in look i % 6,
// so item 13 is the reading scene in look 1.
TEST(DemoReel, ShowsEveryLookOfOneSceneBeforeTheNext) {
    ScriptedRandom random{3};
    const DemoReel reel = demoReel(DemoLooks::all, random);
    ASSERT_EQ(reel.size(), 150u);
    for (std::size_t i = 0; i < reel.size(); ++i) {
        SCOPED_TRACE(i);
        expectScene(withoutPause(reel[i].frames.name), sceneNames[i / 6]);
        EXPECT_TRUE(endsInPause(reel[i].frames));
        EXPECT_EQ(reel[i].look, demoLooks[i % 6]);
        // A scene with random parts is built once: every look shows the very same frames.
        const FrameList& first = reel[i - i % 6].frames;
        // i - i % 6 is the index of the scene's first item, for example 13 - 1 = 12.
        ASSERT_EQ(reel[i].frames.size(), first.size());
        for (std::size_t f = 0; f < first.size(); ++f) {
            EXPECT_EQ(reel[i].frames.frames[f].image, first.frames[f].image);
            EXPECT_EQ(reel[i].frames.frames[f].secs, first.frames[f].secs);
        }
    }
}

TEST(DemoReel, WatchesTheVideoWithTheStillHeldOneAndAHalfSeconds) {
    ScriptedRandom random{3};
    const std::vector<FrameList> scenes = demoScenes(random);
    ASSERT_EQ(scenes.size(), 25u);
    // Index 10 is the chair scene; the frame just after chairStart's frames is the still, held for
    // 1.5 s.
    const FrameList& chair = scenes[10];
    const std::size_t start = chairStart().size();
    ASSERT_GT(chair.size(), start);
    EXPECT_DOUBLE_EQ(chair.frames[start].secs, 1.5);
    // Two agent trips of 14 frames each between the typing loops.
    const FrameList& agents = scenes[5];
    EXPECT_EQ(agents.size(), 2 * typingLoop().size() + 28);
}

// --- Played by the controller ---------------------------------------------------------------------------

class DemoPlayTest : public MornixTest {
  protected:
    // Builds its own delegate, whose demo hook calls startDemo with the chosen looks, and records
    // each played sequence with the time it starts.
    DemoPlayTest() {
        Folders folders;
        folders.home = home;
        mornix = std::make_unique<AppDelegate>(
            MornixSeams{time.clock(),
                        time.scheduler(),
                        button,
                        random,
                        bus,
                        events,
                        idle,
                        workspace,
                        accessibility,
                        contacts,
                        folders,
                        nullptr,
                        {},
                        [](AppDelegate& m, DemoLooks looks) { startDemo(m, looks); }});
        mornix->onPlay = [this](const PlayedSequence& sequence) { played.push_back({seconds(), sequence}); };
    }
};

// The reel items play back to back, each uncuttable and in the reel's look, even though music, a
// birthday and redness 2 change the computed look. A signal during the reel waits; when the reel
// ends, forcedLook is cleared and attention plays in the computed look.
TEST_F(DemoPlayTest, BothOptionsPlayTheWholeReelInItsLooksThenTheChooserTakesOver) {
    Settings options;
    options.demo = true;
    options.demoAll = true;
    setSettings(options);
    // Music, a birthday and a low battery all change the computed look, but not the reel's.
    mornix->musicPlaying = true;
    mornix->redness = 2;
    mornix->birthday = MonthDay{3, 10};

    ScriptedRandom sameRandom{7};
    // Built from its own scripted random, so the expected names, including the night scene's
    // random part, can be compared one by one.
    const DemoReel expected = demoReel(DemoLooks::all, sameRandom);
    mornix->start();
    double reelSeconds = 0;
    for (const DemoItem& item : expected)
        reelSeconds += item.frames.totalSeconds();
    // Stopping 0.01 s before the end keeps the last item playing, so forcedLook still holds.
    advance(reelSeconds - 0.01);
    ASSERT_EQ(played.size(), 150u);
    EXPECT_EQ(mornix->forcedLook, expected.back().look);

    mornix->handleSignal("attention");  // recorded, shown after the reel
    EXPECT_EQ(played.size(), 150u);
    // Crossing the end plays exactly one more clip, the recorded attention.
    advance(0.02);

    ASSERT_EQ(played.size(), 151u);
    double at = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(played[i].sequence.name, expected[i].frames.name);
        EXPECT_EQ(played[i].sequence.look, expected[i].look);
        EXPECT_FALSE(played[i].sequence.interruptible);
        EXPECT_NEAR(played[i].at, at, 1e-6);
        at += expected[i].frames.totalSeconds();
    }
    EXPECT_FALSE(mornix->forcedLook);
    EXPECT_EQ(played.back().sequence.name, "attention");
    EXPECT_EQ(played.back().sequence.look, (Look{Hat::party, true, 2}));
}

// With only demo set, the 31-item showcase reel plays. A tap during it opens the installed app
// once and clears the attention, yet no tapReaction is added. Item 32 is not attention, it is in
// the plain look, and the forced look is gone.
TEST_F(DemoPlayTest, ATapDuringTheShowcaseActsOnTheAppAndTheAttentionButDoesNotReact) {
    Settings options;
    options.demo = true;
    setSettings(options);
    workspace.installed[settings().mornixAppBundleID] = "/usr/share/applications/mornix.desktop";
    mornix->start();
    // The reel starts at once, so its first item carries the +pause suffix.
    ASSERT_EQ(lastName(), "hello+pause");

    advance(5.0);
    mornix->handleSignal("attention");
    tapped(*mornix);
    advance(0.3);
    EXPECT_FALSE(mornix->needsAttention);
    EXPECT_EQ(workspace.openCalls.size(), 1u);
    EXPECT_TRUE(mornix->forcedLook);

    advance(1000.0);
    ASSERT_GT(played.size(), 31u);
    for (std::size_t i = 0; i < 31; ++i)
        EXPECT_NE(played[i].sequence.name, "tapReaction");
    EXPECT_EQ(played[30].sequence.name, "birthdayParty+lookAround+pause");
    EXPECT_NE(played[31].sequence.name, "attention");
    EXPECT_EQ(played[31].sequence.look, plain);  // noon on a day that is no birthday, no music, full battery
    EXPECT_FALSE(mornix->forcedLook);
}

}  // namespace
}  // namespace zibble
