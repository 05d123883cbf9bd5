/*
 * Drives ZibbleBot through BotHarness, which supplies virtual time, a fake button, notification
 * bus, system events, workspace, accessibility, idle input and scripted random picks. The harness
 * records each play as a Played with its name, start time and whether it may be cut. Tests advance
 * time with run or runTo, send signals, taps and system events, then compare the recorded plays
 * and their times. A play may be a chain joined by '+', such as a whole agent trip. Shapes appear
 * as an _in clip, a repeating _loop clip and an _out clip, and a hold after entry makes activity
 * changes wait.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "zibble/bot_fixture.h"

namespace zibble::testing {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// Times of plays; loops of 1/24-s frames drift by nanoseconds.
constexpr double tol = 1e-6;

// A whole trip is recorded as one play: the in, loop and out clips joined by '+'.
const std::string tripOut = "spawning_in+spawning_loop+spawning_out";
const std::string tripBack = "receiving_in+receiving_loop+receiving_out";

// Working clips are picked at random, so tests recognise them only by this prefix.
bool isWorkingClip(const std::string& name) {
    return name.starts_with("working_");
}

// A started bot whose greeting has played (0 … 1 s); at 1.5 s it rests in its first idle pause.
struct StartedBot : BotHarness {
    explicit StartedBot(std::vector<FixtureClip> clips = everyClip(), Settings config = {})
        : BotHarness(fixtureLibrary(clips), std::move(config)) {
        bot.start();
        run(1.5);
    }
};

// The button exists only after start(). Accessibility is refused here so the start log reports
// false. The trust query must be made without a prompt.
TEST(ZibbleBotStart, ShowsRestLogsRegistersAndGreets) {
    BotHarness h(fixtureLibrary(everyClip()));
    h.accessibility.trust = false;
    EXPECT_EQ(h.bot.button(), nullptr);
    h.bot.start();

    ASSERT_NE(h.bot.button(), nullptr);
    ASSERT_FALSE(h.button.shown.empty());
    EXPECT_EQ(h.button.shown.front().image, h.bot.frames().restImage());
    ASSERT_FALSE(h.log.empty());
    // 44 is the clip count of everyClip().
    EXPECT_EQ(h.log.front(), "started; 44 animations; Accessibility access: false");
    EXPECT_THAT(h.accessibility.trustCalls, ElementsAre(AccessPrompt::no));

    // start() registers 14 bus names and one observer each for screen lock and screens waking.
    const std::vector<std::string> names = h.bus.names();
    ASSERT_EQ(names.size(), 14u);
    EXPECT_EQ(names.front(), "com.zibblebottouchbar.working");
    EXPECT_EQ(names.back(), "com.zibblebottouchbar.hello");
    EXPECT_EQ(h.systemEvents.observerCount(SystemEvent::screenLocked), 1u);
    EXPECT_EQ(h.systemEvents.observerCount(SystemEvent::screensDidWake), 1u);

    ASSERT_EQ(h.played.size(), 1u);
    EXPECT_EQ(h.played[0].name, "happy");
    EXPECT_EQ(h.played[0].interruptible, Interruptible::no);
    h.run(1.0);
    EXPECT_EQ(h.played.back().name, "still");  // the idle pause
    EXPECT_EQ(h.played.back().interruptible, Interruptible::yes);
}

TEST(ZibbleBotStart, EverySignalIsLoggedUnknownOnesDoNothingElse) {
    StartedBot h;
    const std::size_t before = h.played.size();
    // "question" and "thinking" are not acted on: both are logged, nothing plays, and the bot does
    // not count as working.
    h.bot.handleSignal("question");
    h.bot.handleSignal("thinking");
    EXPECT_EQ(h.log.back(), "signal thinking");
    EXPECT_EQ(h.played.size(), before);
    EXPECT_FALSE(h.bot.zibbleWorking());
}

TEST(ZibbleBotShapes, WorkingEntersThinkingThenLoopsInStretchesOfFourSeconds) {
    StartedBot h;
    // still is interruptible, so "working" at 1.5 s cuts it at once.
    h.signal("working");
    h.run(9.0);
    ASSERT_GE(h.played.size(), 5u);
    // happy, still, then the shape.
    EXPECT_EQ(h.played[2].name, "thinking_in");
    // thinking_in plays whole for 1 s. thinking_loop then repeats every 4 s, at 2.5 s and 6.5 s.
    EXPECT_NEAR(h.played[2].at, 1.5, tol);
    EXPECT_EQ(h.played[2].interruptible, Interruptible::no);
    EXPECT_EQ(h.played[3].name, "thinking_loop");
    EXPECT_NEAR(h.played[3].at, 2.5, tol);
    EXPECT_EQ(h.played[3].interruptible, Interruptible::yes);
    EXPECT_EQ(h.played[4].name, "thinking_loop");
    EXPECT_NEAR(h.played[4].at, 6.5, tol);
    EXPECT_EQ(h.bot.shape(), "thinking");
}

// "thinking" is entered at 2.5 s and held until 4.5 s; a new activity 0.5 or 1 s after entry waits for it.
TEST(ZibbleBotShapes, ActivityChangeWaitsForTheHoldThenLeavesThinking) {
    struct Case {
        const char* word;
        double at;
        std::string nextAfterExit;
    };
    // read comes 0.5 s after entry, the others 1 s after. Either way, nothing plays until the hold
    // ends at 4.5 s. thinking_out then takes 1 s, so the new activity's first clip starts at 5.5
    // s.
    for (const Case& c : {Case{"read", 3.0, "working_"}, Case{"search", 3.5, "searching_in"},
                          Case{"write", 3.5, "writing_in"}, Case{"command", 3.5, "progress_in"}}) {
        SCOPED_TRACE(c.word);
        StartedBot h;
        h.signal("working");
        h.runTo(c.at);
        const std::size_t from = h.played.size();
        h.signal(c.word);
        EXPECT_EQ(h.played.size(), from);  // held
        h.runTo(6.0);
        ASSERT_GE(h.played.size(), from + 2);
        EXPECT_EQ(h.played[from].name, "thinking_out");
        EXPECT_NEAR(h.played[from].at, 4.5, tol);
        EXPECT_TRUE(h.played[from + 1].name.starts_with(c.nextAfterExit)) << h.played[from + 1].name;
        EXPECT_NEAR(h.played[from + 1].at, 5.5, tol);
    }
}

TEST(ZibbleBotShapes, ReadPlaysWorkingClipsUntilTheActivityFallsBackToThinking) {
    StartedBot h;
    h.signal("working");
    h.runTo(3.0);
    h.signal("read");  // the last activity signal: 3.0 s
    h.runTo(12.0);
    const Played* exit = h.firstPlay("thinking_out");
    ASSERT_NE(exit, nullptr);
    std::vector<std::string> between;
    std::optional<double> reentry;
    // Collect the plays after thinking_out, stopping at the first thinking_in that follows it.
    for (const Played& p : h.played) {
        if (p.at > exit->at && p.name == "thinking_in") {
            reentry = p.at;
            break;
        }
        if (p.at > exit->at) between.push_back(p.name);
    }
    EXPECT_FALSE(between.empty());
    for (const std::string& name : between)
        EXPECT_TRUE(isWorkingClip(name)) << name;
    // Working clips end at 6.5, 7.5, …; the first tick more than 8 s after the signal is at 11.5 s.
    ASSERT_TRUE(reentry);
    EXPECT_NEAR(*reentry, 11.5, tol);
    EXPECT_EQ(h.bot.activity(), ZibbleActivity::thinking);
}

TEST(ZibbleBotShapes, DoneLeavesTheShapeForFinishedButIdleDoneOnlyRechooses) {
    StartedBot h;
    h.signal("working");
    h.runTo(5.0);
    // "done" at 5.0 s falls after the hold ends at 4.5 s, so thinking_out starts at once. finished
    // then plays whole and the idle pause follows.
    h.signal("done");
    h.runTo(8.0);
    EXPECT_THAT(h.namesFrom(h.played.size() - 3), ElementsAre("thinking_out", "finished", "still"));
    EXPECT_EQ(h.firstPlay("finished")->interruptible, Interruptible::no);

    StartedBot idle;
    const std::size_t from = idle.played.size();
    // With no shape to leave, "done" only restarts the idle pause at the same instant.
    idle.signal("done");
    EXPECT_THAT(idle.namesFrom(from), ElementsAre("still"));
    EXPECT_NEAR(idle.played.back().at, 1.5, tol);
}

// A command's result shows only while the activity is still "command".
TEST(ZibbleBotResults, ResultPlaysOnlyWhileTheActivityIsCommand) {
    struct Step {
        double at;
        const char* word;
    };
    struct Case {
        const char* what;
        std::vector<Step> script;
        std::optional<std::string> resultClip;  // none: neither result clip plays
        // Read only when resultClip is set.
        double shownAt = 0;
    };
    // While working, a result 5 s after "command" still counts, but one 30 s after does not. After
    // "done", 100 s still counts but 120 s does not. After "read", no result plays.
    const std::vector<Case> cases{
        {"passed 5 s after command while working", {{1.5, "command"}, {6.5, "passed"}}, "approving", 7.5},
        {"failed 100 s after command, working over",
         {{1.5, "command"}, {3.0, "done"}, {101.5, "failed"}},
         "failed",
         101.5},
        {"passed 30 s after command while working", {{1.5, "command"}, {31.5, "passed"}}, std::nullopt},
        {"passed 120 s after command, working over",
         {{1.5, "command"}, {3.0, "done"}, {121.5, "passed"}},
         std::nullopt},
        {"passed after read", {{1.5, "read"}, {3.0, "passed"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartedBot h;
        for (const Step& step : c.script) {
            h.runTo(step.at);
            h.signal(step.word);
        }
        // Four more seconds are enough for an _out clip and then the result clip to start.
        h.run(4.0);
        const Played* approving = h.firstPlay("approving");
        const Played* failed = h.firstPlay("failed");
        if (!c.resultClip) {
            EXPECT_EQ(approving, nullptr);
            EXPECT_EQ(failed, nullptr);
            continue;
        }
        const Played* shown = *c.resultClip == "approving" ? approving : failed;
        ASSERT_NE(shown, nullptr);
        EXPECT_NEAR(shown->at, c.shownAt, tol);
        EXPECT_EQ(shown->interruptible, Interruptible::no);
    }
}

TEST(ZibbleBotResults, PassedWhileWorkingLeavesProgressFirst) {
    StartedBot h;
    h.signal("command");
    h.runTo(6.5);
    const std::size_t from = h.played.size();
    h.signal("passed");
    h.run(2.5);
    // progress_out plays first, then approving. Because the activity is still "command", the
    // progress shape is entered again.
    EXPECT_THAT(h.namesFrom(from), ElementsAre("progress_out", "approving", "progress_in"));
}

TEST(ZibbleBotAttention, CutsAWorkingClipAndATapClearsIt) {
    StartedBot h;
    h.signal("read");
    // "read" while resting cuts the idle pause and starts a working clip at once.
    ASSERT_TRUE(isWorkingClip(h.played.back().name));
    h.runTo(1.8);  // mid-clip
    // Attention cuts the working clip at 1.8 s, without waiting for it to end.
    h.signal("attention");
    EXPECT_EQ(h.played.back().name, "alerting_in");
    EXPECT_NEAR(h.played.back().at, 1.8, tol);

    h.runTo(4.0);  // in the alerting loop, within its hold
    EXPECT_EQ(h.bot.shape(), "alerting");
    // The tap both clears attention and ends the alerting shape at once, inside its hold. The
    // activity is still "read", so working clips follow.
    h.button.tap();
    EXPECT_FALSE(h.bot.needsAttention());
    EXPECT_EQ(h.played.back().name, "alerting_out");
    EXPECT_NEAR(h.played.back().at, 4.0, tol);
    h.run(1.5);
    EXPECT_TRUE(isWorkingClip(h.played.back().name));
}

TEST(ZibbleBotAttention, LapsesAfterItsTimeout) {
    StartedBot h;
    h.signal("attention");
    // The input keeps the user from counting as idle, so the bot does not fall asleep before
    // attention lapses.
    h.idle.input();
    h.runTo(899.0);
    EXPECT_EQ(h.bot.shape(), "alerting");
    h.idle.input();
    h.runTo(910.0);
    // Attention raised at 1.5 s lasts past 899 s and is gone by 910 s. The bot is then left in no
    // shape.
    EXPECT_FALSE(h.bot.needsAttention());
    EXPECT_EQ(h.bot.shape(), std::nullopt);
}

TEST(ZibbleBotLock, SleepsAtOnceAndWakesIntoItsWorkAfterUnlock) {
    StartedBot h;
    h.signal("working");
    h.runTo(3.0);
    h.systemEvents.fire(SystemEvent::screenLocked);
    // run(0) delivers the lock. The lock ends the thinking shape at 3.0 s, inside its hold.
    h.run(0);
    const std::size_t lockAt = h.played.size();
    EXPECT_EQ(h.played[lockAt - 1].name, "thinking_out");
    EXPECT_NEAR(h.played[lockAt - 1].at, 3.0, tol);

    h.idle.input();  // the user is not idle, yet the idle check must leave the locked bot alone
    h.runTo(60.0);
    EXPECT_EQ(h.bot.shape(), "sleeping");
    EXPECT_TRUE(h.bot.asleep());
    std::vector<double> loops;
    for (const Played& p : h.played)
        if (p.name == "sleeping_loop") loops.push_back(p.at);
    ASSERT_GE(loops.size(), 10u);
    // Each sleeping_loop runs its full 4 s, so the idle checks during the lock never restart it.
    for (std::size_t i = 1; i < loops.size(); ++i)
        EXPECT_NEAR(loops[i] - loops[i - 1], 4.0, tol);  // never cut by an idle check

    const std::size_t from = h.played.size();
    h.runTo(loops.back() + 1.0);
    h.systemEvents.fire(SystemEvent::screenUnlocked);
    h.run(3.5);
    // After unlock the bot wakes and goes back into the shape of its ongoing work.
    EXPECT_THAT(h.namesFrom(from), ElementsAre("sleeping_out", "waking", "thinking_in", "thinking_loop"));
    EXPECT_FALSE(h.bot.asleep());
}

TEST(ZibbleBotTrips, EachAgentsSignalPlaysOneWholeTripInOrder) {
    StartedBot h;
    const std::size_t from = h.played.size();
    h.signal("agents");
    h.signal("agents");
    h.signal("agentsback");
    h.run(12.5);
    // Signals sent back to back queue whole trips and never cut one another. The idle pause comes
    // only after the last trip.
    EXPECT_THAT(h.namesFrom(from), ElementsAre(tripOut, tripOut, tripBack, "still"));
    EXPECT_NEAR(h.played[from + 1].at, 5.5, tol);  // 1 s in, 2 s of loop, 1 s out
    EXPECT_EQ(h.played[from].interruptible, Interruptible::no);
}

TEST(ZibbleBotWake, BothWakeNotificationsQueueTheGreetingTwice) {
    StartedBot h;
    const std::size_t from = h.played.size();
    h.systemEvents.fire(SystemEvent::didWake);
    h.systemEvents.fire(SystemEvent::screensDidWake);
    h.run(2.5);
    // didWake and screensDidWake each queue a greeting, so two play.
    EXPECT_THAT(h.namesFrom(from), ElementsAre("happy", "happy", "still"));
}

TEST(ZibbleBotIdle, SleepsWithinFiveSecondsOfThreeMinutesIdleAndWakesAfterInput) {
    StartedBot h;
    h.runTo(200.0);
    const Played* sleep = h.firstPlay("sleeping_in");
    ASSERT_NE(sleep, nullptr);
    // The idle limit is 180 s. Sleep must start within 5 s after it, the spacing the idle checks
    // allow.
    EXPECT_GT(sleep->at, 180.0);
    EXPECT_LE(sleep->at, 185.0);

    h.runTo(300.0);
    h.idle.input();
    const std::size_t from = h.played.size();
    h.runTo(308.0);
    // The input at 300 s must wake the bot within 5 s: sleeping_out, then waking, then the idle
    // pause.
    ASSERT_GE(h.played.size(), from + 3);
    EXPECT_EQ(h.played[from].name, "sleeping_out");
    EXPECT_LE(h.played[from].at, 305.0);
    EXPECT_EQ(h.played[from + 1].name, "waking");
    EXPECT_EQ(h.played[from + 2].name, "still");  // the idle pattern again
}

TEST(ZibbleBotIdle, WorkOrAttentionKeepsAnIdleUserAwake) {
    StartedBot h;
    h.signal("working");
    h.runTo(250.0);
    // No input for 250 s, yet working keeps the bot awake.
    EXPECT_EQ(h.firstPlay("sleeping_in"), nullptr);
}

TEST(ZibbleBotTap, ReactsOnlyWhenFreeAndControlsTheApp) {
    Settings config;
    config.zibbleAppBundleID = "org.example.Zibble";
    StartedBot h(everyClip(), config);
    h.workspace.installed["org.example.Zibble"] = "/apps/zibble.desktop";

    // The scripted pick of 1 makes the tap reaction "excited".
    h.random.ints = {1};
    h.button.tap();  // idle pause: free to react
    EXPECT_EQ(h.played.back().name, "excited");
    EXPECT_EQ(h.played.back().interruptible, Interruptible::no);
    EXPECT_EQ(h.log.back(), "opened Zibble Bot");  // not frontmost: brought up

    // The second tap does not cut the reaction, but it still controls the app. The app is now
    // frontmost, so the tap puts it away.
    const std::size_t during = h.played.size();
    h.button.tap();  // the reaction itself is not cut
    EXPECT_EQ(h.played.size(), during);
    // Opening made it frontmost, so the second tap puts it away; it has no window, so it is hidden.
    EXPECT_EQ(h.log.back(), "hid Zibble Bot (no Accessibility access)");
}

TEST(ZibbleBotTap, DoesNotCutAShape) {
    StartedBot h;
    h.signal("working");
    h.runTo(3.0);
    const std::size_t from = h.played.size();
    h.button.tap();
    // A tap plays nothing while a shape is showing.
    EXPECT_EQ(h.played.size(), from);
    EXPECT_EQ(h.bot.shape(), "thinking");
}

TEST(ZibbleBotDemo, PlaysEveryClipInNameOrderWithARestBetweenInsteadOfGreeting) {
    Settings config;
    config.demo = true;
    BotHarness h(fixtureLibrary({{"happy"}, {"alpha", 4, 4}}), config);
    h.bot.start();
    h.runTo(3.2);
    // Demo mode replaces the greeting: each clip is played in name order and logged.
    EXPECT_THAT(h.log, ElementsAre("started; 2 animations; Accessibility access: true", "demo: alpha",
                                   "demo: happy"));
    ASSERT_EQ(h.played.size(), 3u);
    EXPECT_EQ(h.played[0].name, "alpha+still");
    EXPECT_EQ(h.played[1].name, "happy+still");
    // Each demo chain here takes 1.5 s, so the second starts at 1.5 s and normal choosing resumes
    // at 3.0 s.
    EXPECT_NEAR(h.played[1].at, 1.5, tol);
    EXPECT_EQ(h.played[2].name, "still");  // normal choosing; "happy" was not queued
    EXPECT_NEAR(h.played[2].at, 3.0, tol);
    EXPECT_THAT(std::vector<Played>(h.played.begin(), h.played.begin() + 2),
                Each(::testing::Field(&Played::interruptible, Interruptible::no)));
}

// With clips missing, chains of clips that play as nothing must neither recurse without end nor spin.
TEST(ZibbleBotMissingClips, RunsAnHourOnLittleOrNothing) {
    struct Case {
        const char* what;
        std::vector<FixtureClip> clips;
        int scriptedPicks;  // working picks forced onto "working_a"
    };
    for (const Case& c : {Case{"empty library", {}, 0},
                          Case{"only working_f, picks forced elsewhere", {{"working_f"}}, 100000}}) {
        SCOPED_TRACE(c.what);
        BotHarness h(fixtureLibrary(c.clips));
        // 100000 zeros force every random pick onto the first choice for the whole hour.
        h.random.ints.assign(static_cast<std::size_t>(c.scriptedPicks), 0);
        h.bot.start();
        for (int minute = 0; minute < 60; ++minute) {
            // Alternating signals each minute keep the activity changing. The input keeps the bot
            // from falling asleep.
            h.signal(minute % 2 == 0 ? "read" : "working");
            h.idle.input();
            h.run(60.0);
            // A stall would mean time stopped advancing, for example because work kept being
            // scheduled at the same instant.
            ASSERT_FALSE(h.time.stalled());
        }
        // Exactly 3600 s passed, so no run stopped early.
        EXPECT_EQ(h.elapsed(), 3600.0);
        // Every chain rests at least 2 s on the rest picture.
        EXPECT_LE(h.played.size(), 3600u / 2 + 60);
        // The lower bound of 360 shows that plays went on through the hour rather than stopping.
        EXPECT_GT(h.played.size(), 3600u / 10);
    }
}

TEST(ZibbleBotMissingClips, MissingGreetingLeavesTheRestPictureUntilSomethingHappens) {
    // Only "rest" and "sad" exist, so start() has no greeting to play. Nothing plays until "limit"
    // plays sad at once.
    BotHarness h(fixtureLibrary({{"rest"}, {"sad"}}));
    h.bot.start();
    EXPECT_TRUE(h.played.empty());
    h.run(3.0);
    EXPECT_TRUE(h.played.empty());
    h.signal("limit");
    EXPECT_THAT(h.namesFrom(), ElementsAre("sad"));
}

// The platform keeps the bot's handlers for the life of the process; once the bot is gone they do nothing.
TEST(ZibbleBotLifetime, HandlersLeftWithThePlatformOutliveTheBot) {
    configureLogs(LogSetup{});  // no log file
    VirtualTime time(instantFromUnixSeconds(1'800'000'000));
    FakeButton button(time.clock());
    ScriptedRandom random;
    FakeNotificationBus bus;
    FakeSystemEvents systemEvents;
    FakeWorkspace workspace;
    FakeAccessibility accessibility;
    ClockIdle idle(time.clock());
    // The bot is built by hand so it can be destroyed while the fakes, which stand in for the
    // platform, live on.
    auto bot = std::make_unique<ZibbleBot>(ZibbleBotSeams{time.clock(), time.scheduler(), button, random, bus,
                                                          systemEvents, workspace, accessibility, idle},
                                           fixtureLibrary(everyClip()));
    bot->start();
    // This post reaches the bus before reset, but the bot is destroyed before it is delivered.
    bus.post(settings().zibbleSignalPrefix + "agents");  // queued, not yet delivered
    bot->handleSignal("working");
    time.advanceBy(2.5);
    bot->handleSignal("search");  // leaves a deferred poke behind
    // The bot is destroyed with a queued bus post and a deferred scheduled task still pending.
    bot.reset();

    const std::size_t shown = button.shown.size();
    // advanceBy(0) runs anything already due. After that, none of the events, posts, taps or the
    // next 60 s may show a picture.
    time.advanceBy(0);
    systemEvents.fire(SystemEvent::screenLocked);
    systemEvents.fire(SystemEvent::didWake);
    bus.post(settings().zibbleSignalPrefix + "hello");
    button.tap();
    time.advanceBy(60.0);
    EXPECT_EQ(button.shown.size(), shown);
    // No handler may schedule more work once the bot is gone.
    EXPECT_EQ(time.pendingCount(), 0u);
}

}  // namespace
}  // namespace zibble::testing
