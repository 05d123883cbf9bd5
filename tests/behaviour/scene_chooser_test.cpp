/*
 * Checks the choice each tick makes from the controller's state. A table of rules sets up state on
 * a fresh controller and runs one tick. It then checks the sequence started, whether it is
 * interruptible, the state right after it starts, and what the tick run by its continuation plays.
 * Further tests pin boundaries: dozing after idle time by day and night, the expiry of stale
 * activity, work and attention signals, and the idle hold drawn from scripted random values.
 * Scenario tests follow chains of sequences through prop changes, a call, dictation, screen
 * locking, a command outcome and an empty announcement.
 */
#include <functional>

#include "figure/animations.h"
#include "figure/scenes.h"
#include "mornix_fixture.h"

namespace zibble {
namespace {

class SceneChooserTest : public MornixTest {
  protected:
    // Runs past the end of sequences lasting `seconds` in all, whose frame times are rounded one by one.
    void advancePast(double seconds) { advance(seconds + 1e-6); }
};

using Setup = std::function<void(AppDelegate&)>;
using Check = std::function<bool(const AppDelegate&)>;

// One row of the scene-choice table: setup applies the state, plays is matched as a prefix of the
// first sequence's name, and rightAway runs right after the tick.
struct Rule {
    const char* rule;
    Setup setup;
    std::string plays;
    bool interruptible;
    Check rightAway;   // the state once the sequence has started
    std::string next;  // what the following tick plays ("rest+" for any idle flourish)
};

// True when the figure holds no prop and is neither in the chair, at the boom nor on the bed.
bool nothingHeld(const AppDelegate& m) {
    return !m.held && !m.inChair && !m.holdingBoom && !m.onBed;
}
bool awake(const AppDelegate& m) {
    return !m.asleep;
}
bool any(const AppDelegate&) {
    return true;
}

// Marks a fresh work signal: both timestamps are now, so neither the work nor the activity expiry
// applies on the next tick.
void working(AppDelegate& m, Activity activity) {
    m.mornixWorking = true;
    m.activity = activity;
    m.lastWorkSignal = m.clock().now();
    m.lastActivitySignal = m.clock().now();
}

TEST_F(SceneChooserTest, EachRuleStartsItsSequenceAndWhatFollows) {
    const std::vector<Rule> rules = {
        {"1a",
         [](AppDelegate& m) {
             // Locked while asleep: sleepLoop starts straight away, and the box and the held prop
             // are dropped at once, as rightAway checks.
             m.screenLocked = m.asleep = m.carryingBox = true;
             m.held = Activity::typing;
         },
         "sleepLoop", true, [](const AppDelegate& m) { return nothingHeld(m) && !m.carryingBox && m.asleep; },
         "sleepLoop"},
        {"1b", [](AppDelegate& m) { m.screenLocked = m.inChair = true; }, "fallAsleep", false,
         [](const AppDelegate& m) { return nothingHeld(m) && m.asleep; }, "sleepLoop"},
        {"2",
         [](AppDelegate& m) {
             // Attention wakes the figure and takes it off the bed, but the box stays carried.
             m.needsAttention = m.onBed = m.carryingBox = m.asleep = true;
             m.attentionSince = m.clock().now();
         },
         "attention", true, [](const AppDelegate& m) { return nothingHeld(m) && m.carryingBox && awake(m); },
         "attention"},
        {"2 question",
         [](AppDelegate& m) {
             // A question is attention of another kind: it plays question instead, and the
             // following tick repeats it.
             m.needsAttention = m.attentionIsQuestion = true;
             m.attentionSince = m.clock().now();
         },
         "question", true, any, "question"},
        {"3",
         [](AppDelegate& m) {
             // The announcement plays ahead of the held prop and sleep; its tick empties the
             // queue, wakes the figure and puts the prop away.
             m.announcements.push_back({"slow", limitSlow()});
             m.held = Activity::reading;
             m.asleep = true;
         },
         "limitSlow", false,
         [](const AppDelegate& m) { return nothingHeld(m) && awake(m) && m.announcements.empty(); }, "rest+"},
        {"4",
         [](AppDelegate& m) {
             // Each tick takes one trip off the front, so one remains after the first agentTrip
             // and the next tick plays another.
             m.agentTrips = {true, false};
             m.asleep = true;
         },
         "agentTrip", false, [](const AppDelegate& m) { return awake(m) && m.agentTrips.size() == 1; },
         "agentTrip"},
        {"5a", [](AppDelegate& m) { m.listening = m.holdingBoom = true; }, "boomLoop", true, any, "boomLoop"},
        {"5b", [](AppDelegate& m) { m.listening = m.inChair = true; }, "chairStop", false, any, "boomStart"},
        {"5c",
         [](AppDelegate& m) {
             // Listening from the bed with a prop: boomStart leaves the bed and lets go of the
             // prop at once.
             m.listening = m.onBed = true;
             m.held = Activity::typing;
         },
         "boomStart", false, [](const AppDelegate& m) { return !m.held && !m.onBed; }, "boomLoop"},
        {"6", [](AppDelegate& m) { m.holdingBoom = true; }, "boomStop", false, any, "rest+"},
        {"7a", [](AppDelegate& m) { m.onCall = m.onBed = true; }, "bedCallLoop", true, any, "bedCallLoop"},
        {"7b",
         [](AppDelegate& m) {
             // On a call with the command prop in hand, the prop goes away first and bedStart
             // follows.
             m.onCall = true;
             m.held = Activity::command;
         },
         "commandStop", false, any, "bedStart"},
        {"7c", [](AppDelegate& m) { m.onCall = m.inChair = true; }, "chairStop", false, any, "bedStart"},
        {"7d", [](AppDelegate& m) { m.onCall = m.asleep = true; }, "bedStart", false, awake, "bedCallLoop"},
        {"8", [](AppDelegate& m) { m.onBed = m.asleep = true; }, "bedStop", false, awake, "rest+"},
        {"9",
         [](AppDelegate& m) {
             // pendingResult false is a failure waiting; with the command prop already held it
             // plays commandFailed, clears the outcome, and the loop follows.
             working(m, Activity::command);
             m.held = Activity::command;
             m.pendingResult = false;
         },
         "commandFailed", false, [](const AppDelegate& m) { return !m.pendingResult; }, "commandLoop"},
        {"10a",
         [](AppDelegate& m) {
             // Working from the chair: the chair is left first, then typing starts.
             working(m, Activity::typing);
             m.inChair = true;
         },
         "chairStop", false, any, "typingStart"},
        {"10b",
         [](AppDelegate& m) {
             // Work arriving while asleep wakes the figure through readingStart.
             working(m, Activity::reading);
             m.asleep = true;
         },
         "readingStart", false, awake, "readingLoop"},
        {"10c",
         [](AppDelegate& m) {
             // The activity is surfing while the typing prop is held, so that prop goes away
             // before surfingStart.
             working(m, Activity::surfing);
             m.held = Activity::typing;
         },
         "typingStop", false, any, "surfingStart"},
        {"10d",
         [](AppDelegate& m) {
             // The right prop is already in hand, so the interruptible loop plays and repeats.
             working(m, Activity::typing);
             m.held = Activity::typing;
         },
         "typingLoop", true, any, "typingLoop"},
        {"11", [](AppDelegate& m) { m.held = Activity::reading; }, "readingStop", false, any, "rest+"},
        {"12a", [](AppDelegate& m) { m.videoPlaying = m.inChair = m.channelChangePending = true; },
         "channelChange", false, [](const AppDelegate& m) { return !m.channelChangePending; }, "watchLoop"},
        {"12b", [](AppDelegate& m) { m.videoPlaying = m.inChair = true; }, "watchLoop", true, any,
         "watchLoop"},
        {"12c", [](AppDelegate& m) { m.videoPlaying = m.asleep = true; }, "chairStart", false, awake,
         "watchLoop"},
        {"13", [](AppDelegate& m) { m.inChair = true; }, "chairStop", false, any, "rest+"},
        {"14a", [](AppDelegate& m) { m.downloading = m.carryingBox = true; }, "boxLoop", true, any,
         "boxLoop"},
        {"14b", [](AppDelegate& m) { m.downloading = m.asleep = true; }, "boxStart", false, awake, "boxLoop"},
        {"15", [](AppDelegate& m) { m.carryingBox = m.asleep = true; }, "boxStop", false, awake, "rest+"},
        {"17", [](AppDelegate& m) { m.asleep = true; }, "wake", false, awake, "rest+"},
        {"18", [](AppDelegate& m) { m.musicPlaying = true; }, "musicLoop", true, any, "musicLoop"},
        {"19a", [](AppDelegate&) {}, "rest+", true, any, "rest+"},
    };
    // Each rule gets a fresh controller from build, so no state leaks from the rule before; setup
    // runs before the button is placed and the single tick.
    for (const Rule& rule : rules) {
        SCOPED_TRACE(std::string("rule ") + rule.rule);
        build();
        rule.setup(*mornix);
        placeButton();
        mornix->tick();
        // One tick starts exactly one sequence for each of these rules.
        ASSERT_EQ(played.size(), 1u);
        EXPECT_TRUE(startsWith(played[0].sequence.name, rule.plays)) << played[0].sequence.name;
        EXPECT_EQ(played[0].sequence.interruptible, rule.interruptible);
        EXPECT_TRUE(rule.rightAway(*mornix));
        // Running past the first sequence's end makes its continuation tick again, which starts
        // the second.
        advancePast(played[0].sequence.totalSeconds);
        ASSERT_EQ(played.size(), 2u);
        EXPECT_TRUE(startsWith(played[1].sequence.name, rule.next)) << played[1].sequence.name;
        // The second sequence starts exactly when the first ends, with no gap.
        EXPECT_NEAR(played[1].at - played[0].at, played[0].sequence.totalSeconds, 1e-6);
    }
}

TEST_F(SceneChooserTest, TheUserAwayDozesAfter180SecondsByDayAnd90AtNight) {
    struct Case {
        double at;  // seconds after Tuesday noon
        double idleSeconds;
        bool dozes;
    };
    const double evening = 10 * 3600 + 59 * 60;  // 22:59
    // At noon dozing needs more than 180 s idle (180.5 dozes, 180 does not); from 23:00 more than
    // 90 s, while 91 s at 22:59 still counts as day.
    for (const Case& c : {Case{0, 180, false}, Case{0, 180.5, true}, Case{evening, 91, false},
                          Case{evening + 60, 91, true}, Case{evening + 60, 90, false}}) {
        SCOPED_TRACE(testing::Message() << "at " << c.at << ", idle " << c.idleSeconds);
        build();  // first, so that the last case's figure does not live through the hours between
        advanceTo(c.at);
        // tick reads the idle time from the fake.
        idle.seconds = c.idleSeconds;
        placeButton();
        mornix->tick();
        EXPECT_EQ(lastName() == "doze", c.dozes) << lastName();
        // Dozing sets asleep as well as playing doze.
        EXPECT_EQ(mornix->asleep, c.dozes);
    }
}

TEST_F(SceneChooserTest, StaleAssistantStateExpiresAtItsBoundary) {
    struct Case {
        const char* what;
        double after;  // seconds since the signal when the tick runs
        bool expired;
    };
    const std::vector<std::pair<const char*, std::vector<Case>>> groups = {
        {"activity", {{"6 s", 6.0, false}, {"just over 6 s", 6.001, true}, {"7 s", 7.0, true}}},
        {"working", {{"300 s", 300.0, false}, {"just over 300 s", 300.001, true}}},
        {"attention", {{"900 s", 900.0, false}, {"just over 900 s", 900.001, true}}},
    };
    // Each limit is strict: exactly 6, 300 or 900 s after the signal still counts as fresh, and a
    // millisecond more expires it.
    for (const auto& [field, cases] : groups) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(field) + " after " + c.what);
            build();
            placeButton();
            const Instant signal = time.now();
            mornix->mornixWorking = true;
            mornix->lastWorkSignal = signal;
            mornix->lastActivitySignal = signal;
            mornix->activity = Activity::reading;
            if (std::string(field) == "activity") mornix->lastWorkSignal = signal + 1000;  // keeps working
            // Attention is measured from attentionSince; the work signal is again pushed ahead so
            // that work itself does not end.
            if (std::string(field) == "attention") {
                mornix->needsAttention = true;
                mornix->attentionSince = signal;
                mornix->lastWorkSignal = signal + 1000;
            }
            advance(c.after);
            mornix->tick();
            const std::string which = field;
            // An expired activity shows as a return to typing.
            const bool expired = which == "activity"  ? mornix->activity == Activity::typing
                                 : which == "working" ? !mornix->mornixWorking
                                                      : !mornix->needsAttention;
            EXPECT_EQ(expired, c.expired);
        }
    }
}

TEST_F(SceneChooserTest, AChangeOfActivityPutsTheOldPropAwayBeforeTakingTheNew) {
    mornix->start();
    // The bus signal starts typing work; 10 s later the loop is running.
    bus.post("com.mornixtouchbar.type");
    advance(10);
    ASSERT_EQ(lastName(), "typingLoop");
    const std::size_t from = played.size();
    bus.post("com.mornixtouchbar.read");
    // advance(0) lets the queued bus signal reach the controller without moving time.
    advance(0);
    // Both putting the typing prop away and taking the reading prop have to finish before the
    // reading loop starts.
    advancePast(readingStart().totalSeconds() + typingStop().totalSeconds());
    EXPECT_EQ(names(from), (std::vector<std::string>{"typingStop", "readingStart", "readingLoop"}));
    EXPECT_EQ(mornix->held, Activity::reading);
}

TEST_F(SceneChooserTest, ACallFromTheChairGoesToBedAndBack) {
    placeButton();
    mornix->inChair = true;
    mornix->onCall = true;
    mornix->tick();
    // 2.5 loop lengths after bedStart leave the third bedCallLoop half played.
    advance(chairStop().totalSeconds() + bedStart().totalSeconds() + 2.5 * bedCallLoop().totalSeconds());
    mornix->onCall = false;  // the loop playing finishes first
    // The rest of that loop plus bedStop takes the figure off the bed, and one idle sequence
    // follows.
    advancePast(0.5 * bedCallLoop().totalSeconds() + bedStop().totalSeconds());
    const std::vector<std::string> expected = {"chairStop",   "bedStart",    "bedCallLoop",
                                               "bedCallLoop", "bedCallLoop", "bedStop"};
    const std::vector<std::string> seen = names();
    ASSERT_GE(seen.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 6), expected);
    EXPECT_TRUE(startsWith(played[6].sequence.name, "rest+"));
    EXPECT_FALSE(mornix->onBed);
}

TEST_F(SceneChooserTest, DictationTakesTheBoomAtOnceDroppingTheProp) {
    mornix->start();
    bus.post("com.mornixtouchbar.type");
    advance(5);
    ASSERT_EQ(lastName(), "typingLoop");
    mornix->listening = true;
    // refresh cuts the interruptible typingLoop; boomStart begins at once and the typing prop is
    // dropped before it ends.
    mornix->refresh();
    EXPECT_EQ(lastName(), "boomStart");
    EXPECT_FALSE(mornix->held);
    advancePast(boomStart().totalSeconds());
    EXPECT_TRUE(mornix->holdingBoom);
    EXPECT_EQ(lastName(), "boomLoop");
    // When listening ends the boom is put away, and the work signal, still fresh, brings
    // typingStart back.
    mornix->listening = false;
    mornix->refresh();
    EXPECT_EQ(lastName(), "boomStop");
    advancePast(boomStop().totalSeconds());
    EXPECT_EQ(lastName(), "typingStart") << "back to work";
}

TEST_F(SceneChooserTest, ALockedScreenSleepsOnceThenLoopsAndWakesAfterUnlock) {
    mornix->start();
    advance(3);
    mornix->setScreenLocked(true);
    // After fallAsleep come one full sleepLoop and half a second one; unlocking cuts the
    // interruptible loop so wake plays.
    advance(fallAsleep().totalSeconds() + 1.5 * sleepLoop().totalSeconds());
    mornix->setScreenLocked(false);
    advancePast(wake().totalSeconds());
    std::vector<std::string> seen = names(2);  // after the greeting and the first idle choice
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 4),
              (std::vector<std::string>{"fallAsleep", "sleepLoop", "sleepLoop", "wake"}));
    EXPECT_TRUE(startsWith(seen[4], "rest+"));
}

TEST_F(SceneChooserTest, LockingWhileDozingSleepsAtOnce) {
    mornix->start();
    // 200 s idle is over the daytime limit of 180, so the first idle tick dozes.
    idle.seconds = 200;
    advance(5);
    ASSERT_EQ(lastName(), "doze");
    // Locking while dozing goes straight to sleepLoop, skipping fallAsleep.
    mornix->setScreenLocked(true);
    EXPECT_EQ(lastName(), "sleepLoop");
    // Idle time is cleared before unlocking, so the chooser wakes the figure instead of dozing
    // again.
    idle.seconds = 0;
    mornix->setScreenLocked(false);
    EXPECT_EQ(lastName(), "wake");
}

TEST_F(SceneChooserTest, AnOutcomeWaitsUntilTheCommandPropIsInHand) {
    mornix->start();
    bus.post("com.mornixtouchbar.type");
    advance(5);
    ASSERT_EQ(lastName(), "typingLoop");
    const std::size_t from = played.size();
    // The activity is set directly with a fresh signal so it does not expire; the passed outcome
    // is then kept until the command prop is in hand.
    mornix->activity = Activity::command;
    mornix->lastActivitySignal = time.now();
    mornix->handleSignal("passed");
    advancePast(typingStop().totalSeconds() + commandStart().totalSeconds() + commandPassed().totalSeconds());
    EXPECT_EQ(names(from),
              (std::vector<std::string>{"typingStop", "commandStart", "commandPassed", "commandLoop"}));
}

TEST_F(SceneChooserTest, AnEmptyAnnouncementMovesStraightOn) {
    placeButton();
    // An announcement with no frames finishes inside play, so the same tick goes on to choose an
    // idle sequence.
    mornix->announcements.push_back({"nothing", FrameList{"nothing", {}}});
    mornix->tick();
    EXPECT_EQ(names().size(), 2u);
    EXPECT_EQ(names()[0], "nothing");
    EXPECT_TRUE(startsWith(names()[1], "rest+"));
    EXPECT_EQ(button.shown.at(0).image, restImage());
}

TEST_F(SceneChooserTest, IdleHoldsTheRestImageFourToTenSecondsAndFlipsACoinAtNight) {
    struct Case {
        double at;
        std::vector<int> ints;
        std::vector<double> reals;
        std::string plays;
        double firstFrameSecs;
    };
    const double night = 11 * 3600;  // 23:00
    // The reals give the hold in seconds, and at night the first int chooses heads (0) or tails
    // (1).
    const std::vector<Case> cases = {
        {0, {0}, {10.0}, "rest+blink", 10.0},        // the hold's upper end is possible
        {0, {0}, {4.0}, "rest+blink", 4.0},          // and its lower end
        {night, {0, 111}, {5.0}, "rest+yawn", 5.0},  // heads: the night-weighted flourish
        {night, {1, 0}, {}, "nightIdle", 0.3},       // tails: the candle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plays);
        build();
        // The controller is built first, then the clock moves, so each case's figure starts at its
        // own hour.
        advanceTo(c.at);
        random.ints.assign(c.ints.begin(), c.ints.end());
        random.reals.assign(c.reals.begin(), c.reals.end());
        placeButton();
        mornix->tick();
        EXPECT_EQ(lastName(), c.plays);
        EXPECT_TRUE(played.back().sequence.interruptible);
        const std::size_t shownBefore = button.shown.size();
        // No image changes just before the first frame's time runs out and exactly one does just
        // after, which pins the hold to firstFrameSecs.
        advance(c.firstFrameSecs - 1e-6);
        EXPECT_EQ(button.shown.size(), shownBefore);
        advance(2e-6);
        EXPECT_EQ(button.shown.size(), shownBefore + 1);
    }
}

}  // namespace
}  // namespace zibble
