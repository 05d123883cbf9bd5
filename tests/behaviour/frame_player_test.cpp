/*
 * Checks how the controller's play method puts a FrameList on the button over virtual time,
 * reading FakeButton's record of shown images through shownSince. Each frame stays up for its own
 * seconds, then the rest image appears and the continuation runs. A refresh cuts only an
 * interruptible sequence and skips its continuation, while a second play cancels the first one's
 * timers outright. An empty list finishes inside play. The last two tests check that each frame
 * wears the look current when it appears, and how currentLook derives hat, music and redness from
 * hour, birthday and a forced look.
 */
#include "figure/animations.h"
#include "figure/look.h"
#include "figure/render.h"
#include "figure/scenes.h"
#include "mornix_fixture.h"

namespace zibble {
namespace {

// Distinct pictures, each of one pose, so that the button's record tells them apart.
struct Pictures {
    ImageRef a = poseImage(Pose{.lookX = -0.9});
    ImageRef b = poseImage(Pose{.lookX = 0.9});
    ImageRef c = poseImage(Pose{.eyes = Eyes::closed});

    // Every frame lasts secs, so the list lasts 3 × secs: with 0.5 the frames change at 0.5 and
    // 1.0 and the list ends at 1.5.
    FrameList three(const std::string& name, double secs) const {
        return FrameList{name, {Frame{a, secs}, Frame{b, secs}, Frame{c, secs}}};
    }
};

class FramePlayerTest : public MornixTest {
  protected:
    // The images shown from index `from` on, with their times in seconds after the start.
    std::vector<std::pair<double, ImageRef>> shownSince(std::size_t from) const {
        std::vector<std::pair<double, ImageRef>> result;
        for (std::size_t i = from; i < button.shown.size(); ++i)
            result.emplace_back(button.shown[i].at - start, button.shown[i].image);
        return result;
    }

    Pictures pictures;
};

TEST_F(FramePlayerTest, ShowsEachFrameForItsTimeThenRestThenWhatFollows) {
    // Only the button is placed, so no greeting plays and the record begins with this sequence's
    // first frame.
    placeButton();
    int ticks = 0;
    // The continuation seats the figure and ticks, so the sequence the chooser picks after the end
    // shows up in names().
    mornix->play(pictures.three("three", 0.5), Interruptible::no, [&] {
        mornix->inChair = true;
        ++ticks;
        mornix->tick();
    });
    EXPECT_EQ(button.current(), pictures.a) << "the first frame is up when play returns";
    // 1.4999 is just short of the 1.5 s total, so the continuation has not run and inChair is
    // still false.
    advance(1.4999);
    EXPECT_FALSE(mornix->inChair);
    // The last 0.0001 s reaches 1.5 exactly, and the continuation has run exactly once.
    advance(0.0001);
    EXPECT_EQ(ticks, 1);
    ASSERT_EQ(names(), (std::vector<std::string>{"three", "chairStop"}));  // seated, the chooser stands up
    const auto shown = shownSince(0);
    ASSERT_GE(shown.size(), 5u);
    // At 1.5 two images share one instant: the rest image put up when the list ends, then
    // chairStop's first frame from the tick inside the continuation.
    const std::vector<std::pair<double, ImageRef>> expected = {{0.0, pictures.a},
                                                               {0.5, pictures.b},
                                                               {1.0, pictures.c},
                                                               {1.5, restImage()},
                                                               {1.5, chairStop().frames.front().image}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(shown[i].first, expected[i].first, 1e-9) << i;
        EXPECT_EQ(shown[i].second, expected[i].second) << i;
    }
}

TEST_F(FramePlayerTest, RefreshCutsAnInterruptibleSequenceWhereItStands) {
    mornix->start();
    advance(hello().totalSeconds());  // the greeting is over; the figure idles
    bool continued = false;
    // Images shown by the greeting and idling are skipped, so shown[0] is the loop's first frame.
    const std::size_t from = button.shown.size();
    mornix->play(pictures.three("loop", 0.5), Interruptible::yes, [&] { continued = true; });
    // 0.7 s lies inside the second frame's span of 0.5 to 1.0, so b is up.
    advance(0.7);
    EXPECT_EQ(button.current(), pictures.b);
    const std::size_t playedBefore = played.size();
    EXPECT_EQ(mornix->lastShown, pictures.b);
    // With an interruptible sequence playing, refresh drops it without its continuation, and the
    // chooser starts an idle sequence at the same instant.
    mornix->refresh();
    advance(10);
    EXPECT_FALSE(continued);
    ASSERT_GT(played.size(), playedBefore);
    EXPECT_TRUE(startsWith(played[playedBefore].sequence.name, "rest+"));
    const auto shown = shownSince(from);
    ASSERT_GE(shown.size(), 3u);
    // shown holds a, then b, then the idle frame at the moment of refresh; c, due at 1.0, never
    // comes because the loop was cut at 0.7.
    EXPECT_EQ(shown[1].second, pictures.b);
    EXPECT_NEAR(shown[2].first, hello().totalSeconds() + 0.7, 1e-9) << "the next choice shows at once";
    EXPECT_EQ(shown[2].second, restImage()) << "the idle sequence's own first frame, not the end of the loop";
    for (const auto& [at, image] : shown)
        EXPECT_NE(image, pictures.c) << "at " << at;
}

TEST_F(FramePlayerTest, ANonInterruptibleSequenceRunsToItsEnd) {
    mornix->start();
    advance(hello().totalSeconds());
    bool continued = false;
    mornix->play(pictures.three("entering", 0.5), Interruptible::no, [&] { continued = true; });
    advance(0.7);
    // Locking sets the flag at once but does not cut a non-interruptible sequence, so b stays up.
    mornix->setScreenLocked(true);
    EXPECT_TRUE(mornix->screenLocked);
    EXPECT_EQ(button.current(), pictures.b);
    // 0.7 + 0.8 = 1.5, the list's full length, so the continuation runs on time.
    advance(0.8);
    EXPECT_TRUE(continued);
}

TEST_F(FramePlayerTest, ANewSequenceStopsTheOldOneForGood) {
    placeButton();
    bool firstContinued = false, secondContinued = false;
    mornix->play(pictures.three("first", 0.5), Interruptible::no, [&] { firstContinued = true; });
    advance(0.2);
    // A play replaces whatever is playing, even a non-interruptible sequence; the second list
    // starts at 0.2 and ends at 2.2.
    mornix->play(FrameList{"second", {Frame{pictures.c, 2.0}}}, Interruptible::yes,
                 [&] { secondContinued = true; });
    // At 2.1 the first list's end at 1.5 has passed without its continuation, and the second list
    // has 0.1 s left.
    advance(1.9);
    EXPECT_EQ(button.current(), pictures.c);
    EXPECT_FALSE(firstContinued);
    advance(0.1);
    EXPECT_TRUE(secondContinued);
    EXPECT_FALSE(firstContinued);
    EXPECT_EQ(time.pendingCount(), 0u) << "no timer of the first sequence is left";
}

TEST_F(FramePlayerTest, AnEmptyListShowsTheRestImageAndContinuesInsidePlay) {
    placeButton();
    bool continued = false;
    // With no frames, the rest image goes up and the continuation is called before play returns.
    mornix->play(FrameList{"nothing", {}}, Interruptible::no, [&] { continued = true; });
    EXPECT_TRUE(continued);
    EXPECT_EQ(button.current(), restImage());
    EXPECT_EQ(mornix->lastShown, restImage());
}

TEST_F(FramePlayerTest, EveryFrameIsDressedInTheLookOfItsMoment) {
    placeButton();
    mornix->play(pictures.three("three", 0.5), Interruptible::no, [] {});
    EXPECT_EQ(button.current(), pictures.a);
    // Music starts after play, yet the next frame picks it up: the look is taken when each frame
    // is shown, not when play was called.
    mornix->musicPlaying = true;
    advance(0.5);
    EXPECT_EQ(button.current(), applyLook(pictures.b, Look{std::nullopt, true, 0}));
    EXPECT_EQ(mornix->lastShown, pictures.b) << "lastShown keeps the undressed image";
    // Redness changes between frames too, so the third frame carries both music and redness 2.
    mornix->redness = 2;
    advance(0.5);
    EXPECT_EQ(button.current(), applyLook(pictures.c, Look{std::nullopt, true, 2}));
}

TEST_F(FramePlayerTest, TheLookFollowsBirthdayHourMusicAndBattery) {
    struct Case {
        const char* what;
        double at;  // seconds after Tuesday noon
        std::optional<MonthDay> birthday;
        bool music;
        int redness;
        std::optional<Look> forced;
        Look expected;
    };
    // today is the fixture's start day, so birthday cases using it count, while the case with
    // another day's birthday does not.
    const MonthDay today{3, 10};
    const Look forced{Hat::nightcap, false, 0};
    // In time order: the clock only moves forward.
    const std::vector<Case> cases = {
        {"day", 0, std::nullopt, false, 0, std::nullopt, Look{}},
        {"another day's birthday", 0, MonthDay{3, 11}, false, 3, std::nullopt, Look{std::nullopt, false, 3}},
        {"22:59 is day", 10 * 3600 + 59 * 60, std::nullopt, false, 0, std::nullopt, Look{}},
        {"23:00 is night", 11 * 3600, std::nullopt, false, 0, std::nullopt, Look{Hat::nightcap, false, 0}},
        {"birthday at 23:30", 11.5 * 3600, today, true, 1, std::nullopt, Look{Hat::party, true, 1}},
        {"forced look wins", 11.5 * 3600, today, true, 3, forced, forced},
        {"04:59 is night", 16 * 3600 + 59 * 60, std::nullopt, false, 0, std::nullopt,
         Look{Hat::nightcap, false, 0}},
        {"05:00 is day", 17 * 3600, std::nullopt, false, 0, std::nullopt, Look{}},
    };
    // advanceTo takes offsets from the start, and each case sets every input, so nothing carries
    // over. The table shows night running from 23:00 through 04:59, a birthday's party hat beating
    // the nightcap, and a forced look replacing every field, music and redness included.
    for (const Case& c : cases) {
        advanceTo(c.at);
        mornix->birthday = c.birthday;
        mornix->musicPlaying = c.music;
        mornix->redness = c.redness;
        mornix->forcedLook = c.forced;
        EXPECT_EQ(mornix->currentLook(), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace zibble
