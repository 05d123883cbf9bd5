/*
 * Drives the delegate through the fixture's seams: it starts the delegate, fires system events,
 * writes home files and advances the simulated clock, then checks the log, the button, the
 * subscriptions, the queued announcements and the names of the clips recorded as played. Advancing
 * by a clip's totalSeconds plus 1e-6 steps just past the clip's end, so its completion runs.
 */
#include <algorithm>

#include "figure/animations.h"
#include "figure/scenes.h"
#include "hosting/signal_transport.h"
#include "mornix_fixture.h"

namespace zibble {
namespace {

class AppDelegateTest : public MornixTest {
  protected:
    // Writes the usage file that the slow poll reads, holding only the five_hour window; at 95 the
    // stored level is 90 and limitSlow plays, and at 99.5 limitStop plays.
    void writeLimits(double used) {
        writeHomeFile(".mornix/touchbar-limits.json",
                      R"({"five_hour": {"used": )" + std::to_string(used) + R"(, "resets_at": 1773200000}})");
    }

    // Probes the test can set and read back; only delegates made by build(&senses) use them.
    ScriptedSenses senses;
};

// With accessibility untrusted, the start line logs false, and start must show the rest image, set
// a tap handler, subscribe once to each of the four screen events and play the uncuttable greeting
// alone.
TEST_F(AppDelegateTest, StartsUpInOrderAndGreets) {
    accessibility.trust = false;
    mornix->start();
    EXPECT_EQ(logLines, (std::vector<std::string>{"started; Accessibility access: false"}));
    EXPECT_EQ(mornix->button, &button);
    EXPECT_EQ(mornix->item.view, &button);
    EXPECT_EQ(button.shown.at(0).image, restImage()) << "the button starts with the rest image";
    EXPECT_TRUE(button.hasTapHandler());

    // The bus holds one name per signal word, in the order of mornixSignalWords.
    std::vector<std::string> expectedNames;
    for (std::string_view word : mornixSignalWords)
        expectedNames.push_back("com.mornixtouchbar." + std::string(word));
    EXPECT_EQ(bus.names(), expectedNames);
    for (SystemEvent event : {SystemEvent::screenLocked, SystemEvent::screenUnlocked, SystemEvent::didWake,
                              SystemEvent::screensDidWake})
        EXPECT_EQ(events.observerCount(event), 1u);

    ASSERT_EQ(names(), (std::vector<std::string>{"hello"}));
    EXPECT_FALSE(played[0].sequence.interruptible);
    advance(hello().totalSeconds() + 1e-6);
    EXPECT_TRUE(startsWith(lastName(), "rest+")) << "the greeting hands over to the chooser";
}

// A denied status asks nothing; notDetermined asks once, and even a false answer resets
// birthdayCheckedAt to farPast.
TEST_F(AppDelegateTest, ContactsAccessIsAskedOnlyWhenUndecidedAndItsAnswerRenewsTheBirthdayLookUp) {
    contacts.status = ContactsAuthorization::denied;
    mornix->start();
    EXPECT_EQ(contacts.requests, 0);

    build();
    contacts.status = ContactsAuthorization::notDetermined;
    mornix->start();
    EXPECT_EQ(contacts.requests, 1);
    mornix->birthdayCheckedAt = time.now();
    contacts.answer(false);
    EXPECT_EQ(mornix->birthdayCheckedAt, farPast);
}

// The warning is recorded at start but waits for the uncuttable greeting, so it starts exactly at
// the greeting's end.
TEST_F(AppDelegateTest, AWarningFoundAtStartPlaysAfterTheWholeGreeting) {
    writeLimits(95);
    mornix->start();
    EXPECT_EQ(mornix->shownLimitLevel.at("five_hour@1773200000"), 90);
    advance(hello().totalSeconds() + limitSlow().totalSeconds() + 1e-6);
    const std::vector<std::string> seen = names();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "hello");
    EXPECT_EQ(seen[1], "limitSlow");
    EXPECT_NEAR(played[1].at, hello().totalSeconds(), 1e-6) << "the greeting was not cut";
    EXPECT_TRUE(startsWith(seen[2], "rest+"));
}

// The poll at 15 s reads the file written at 14.9 s; a later poll finds the same level and plays
// nothing new.
TEST_F(AppDelegateTest, TheSlowPollReadsTheUsageFilesEvery15Seconds) {
    mornix->start();
    advance(14.9);
    writeLimits(99.5);
    advance(0.1);
    EXPECT_EQ(lastName(), "limitStop");
    advance(limitStop().totalSeconds() + 15);
    EXPECT_NE(lastName(), "limitStop") << "a level is announced once";
}

// The uncuttable busy clip makes announcements queue; a second hello is dropped while one of that
// name waits, and a new name is appended.
TEST_F(AppDelegateTest, AnAnnouncementIsQueuedOnceUnderItsName) {
    placeButton();
    mornix->play(FrameList{"busy", {Frame{restImage(), 5}}}, Interruptible::no, [this] { mornix->tick(); });
    mornix->announce("hello", hello());
    mornix->announce("hello", hello());
    mornix->announce("slow", limitSlow());
    ASSERT_EQ(mornix->announcements.size(), 2u);
    EXPECT_EQ(mornix->announcements[0].name, "hello");
    EXPECT_EQ(mornix->announcements[1].name, "slow");
}

// A 1 s uncuttable clip holds the button, so both wake events queue just one hello; once that
// hello plays, another wake queues a second that follows it.
TEST_F(AppDelegateTest, WakingGreetsOnceUnlessTheFirstGreetingHasBegun) {
    mornix->start();
    advance(hello().totalSeconds() + 1e-6);
    mornix->play(FrameList{"busy", {Frame{restImage(), 1}}}, Interruptible::no, [this] { mornix->tick(); });
    events.fire(SystemEvent::didWake);
    events.fire(SystemEvent::screensDidWake);
    EXPECT_EQ(mornix->announcements.size(), 1u);
    advance(1 + 0.5);  // the greeting from the queue plays
    ASSERT_EQ(lastName(), "hello");
    events.fire(SystemEvent::screensDidWake);
    EXPECT_EQ(mornix->announcements.size(), 1u);
    const std::size_t from = played.size();
    advance(hello().totalSeconds());
    EXPECT_EQ(names(from).at(0), "hello") << "the second greeting follows the first";
}

TEST_F(AppDelegateTest, LockingShowsOnlyOnceTheUncuttableSequenceEnds) {
    mornix->start();
    events.fire(SystemEvent::screenLocked);
    EXPECT_TRUE(mornix->screenLocked);
    EXPECT_EQ(lastName(), "hello");
    advance(hello().totalSeconds() + 1e-6);
    EXPECT_EQ(lastName(), "fallAsleep");
    events.fire(SystemEvent::screenUnlocked);
    EXPECT_FALSE(mornix->screenLocked);
}

// Above 20 gives 0, 16 to 20 gives 1, 11 to 15 gives 2, and 10 or less gives 3; an absent reading
// also gives 3.
TEST_F(AppDelegateTest, BatteryTurnsTheFigureRedInSteps) {
    build(&senses);
    const std::vector<std::pair<std::optional<int>, int>> cases = {
        {21, 0}, {20, 1}, {16, 1}, {15, 2}, {11, 2}, {10, 3}, {0, 3}, {std::nullopt, 3}, {100, 0}};
    for (const auto& [percent, redness] : cases) {
        senses.battery = percent;
        mornix->updateRedness();
        EXPECT_EQ(mornix->redness, redness) << (percent ? std::to_string(*percent) : "no battery");
    }
}

// This delegate was not built with the scripted senses, and a minute of polls leaves redness at 0.
TEST_F(AppDelegateTest, WithoutABatteryRednessStaysAtZero) {
    mornix->start();
    advance(60);
    EXPECT_EQ(mornix->redness, 0);
}

// Each fast poll calls seven probes in a fixed order, so the polls at 1.5 s and 3.0 s make 14
// calls.
TEST_F(AppDelegateTest, TheFastPollAsksItsProbesInOrderEvery1Point5Seconds) {
    build(&senses);
    mornix->start();
    advance(1.5);
    EXPECT_EQ(senses.calls,
              (std::vector<std::string>{"videoAssertionIDs", "assistantUsesMicrophone", "updateVideo 0",
                                        "updateCall", "isDownloading", "updateMusic", "checkBirthday"}));
    advance(1.5);
    EXPECT_EQ(senses.calls.size(), 14u);
}

// Probes are read only at poll times; when dictation ends and a download begins, boomLoop and
// boomStop finish before boxStart.
TEST_F(AppDelegateTest, DictationAndDownloadsShowAtTheNextPoll) {
    build(&senses);
    mornix->start();
    advance(hello().totalSeconds() + 1e-6);
    senses.dictation = true;
    advanceTo(1.5);
    EXPECT_TRUE(mornix->listening);
    EXPECT_EQ(lastName(), "boomStart");
    senses.dictation = false;
    senses.download = true;
    advanceTo(3.0);
    EXPECT_FALSE(mornix->listening);
    EXPECT_TRUE(mornix->downloading);
    advance(boomStop().totalSeconds() + 1e-6);
    const std::vector<std::string> seen = names();
    EXPECT_EQ(std::vector<std::string>(seen.end() - 4, seen.end()),
              (std::vector<std::string>{"boomStart", "boomLoop", "boomStop", "boxStart"}));
}

}  // namespace
}  // namespace zibble
