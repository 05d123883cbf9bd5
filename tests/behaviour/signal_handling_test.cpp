/*
 * Checks how words posted on the notification bus, or handed straight to handleSignal, change the
 * controller's state and the sequences it plays. post adds the bus prefix and lets the queue
 * deliver. playUncuttable keeps the figure busy so signals pile up as state that shows only when
 * the busy frame ends. Tests cover work against attention, activity words, when a command outcome
 * is kept, agent trip order, limits with their reset file, done, and words that change nothing.
 */
#include "figure/animations.h"
#include "mornix_fixture.h"

namespace zibble {
namespace {

class SignalHandlingTest : public MornixTest {
  protected:
    // Started, greeted, and idling interruptibly.
    void startIdle() {
        mornix->start();
        advance(hello().totalSeconds() + 1e-6);
        // A failed ASSERT here returns only from startIdle; the calling test goes on.
        ASSERT_TRUE(mornix->interruptible);
    }
    // Posts the signal on the bus, as an outside tool would, and lets the main queue deliver it.
    void post(const std::string& word) {
        bus.post("com.mornixtouchbar." + word);
        // advance(0) delivers what the bus queued without moving time.
        advance(0);
    }
    // Keeps the figure busy with a sequence that no signal can cut.
    void playUncuttable(double seconds) {
        // The continuation ticks, so the chooser resumes when the busy frame ends and acts on
        // whatever the signals changed.
        mornix->play(FrameList{"busy", {Frame{restImage(), seconds}}}, Interruptible::no,
                     [this] { mornix->tick(); });
    }
};

TEST_F(SignalHandlingTest, WorkingClearsOnlyAStaleAttention) {
    startIdle();
    post("attention");
    EXPECT_EQ(lastName(), "attention");
    advance(1);
    // Only 1 s after the attention it is still fresh: work is recorded, but the refresh picks
    // attention again.
    post("working");
    EXPECT_TRUE(mornix->needsAttention);
    EXPECT_TRUE(mornix->mornixWorking);
    EXPECT_EQ(lastName(), "attention") << "attention outranks work: the refresh chose it again";
    const std::size_t count = played.size();
    advance(2.0);  // 3 s after the attention
    // Now the attention counts as stale, so working clears it and refreshes once into typingStart.
    post("working");
    EXPECT_FALSE(mornix->needsAttention);
    EXPECT_EQ(played.size(), count + 1) << "a stale attention refreshes";
    EXPECT_EQ(lastName(), "typingStart");
}

TEST_F(SignalHandlingTest, WorkingAgainOnlyMovesTheWorkSignalOn) {
    startIdle();
    post("working");
    EXPECT_EQ(lastName(), "typingStart");
    advance(typingStart().totalSeconds() + 0.5);
    ASSERT_EQ(lastName(), "typingLoop");
    ASSERT_TRUE(mornix->interruptible);
    const std::size_t count = played.size();
    // A repeated signal only stamps lastWorkSignal; nothing is refreshed, so played does not grow.
    post("working");
    EXPECT_EQ(played.size(), count) << "the loop playing is not disturbed";
    EXPECT_EQ(mornix->lastWorkSignal, time.now());
}

TEST_F(SignalHandlingTest, ActivityWordsSetTheActivityAndCountAsWork) {
    const std::vector<std::pair<std::string, Activity>> words = {{"type", Activity::typing},
                                                                 {"read", Activity::reading},
                                                                 {"surf", Activity::surfing},
                                                                 {"command", Activity::command}};
    for (const auto& [word, activity] : words) {
        SCOPED_TRACE(word);
        // A fresh, unstarted controller for each word, so only handleSignal changes the state.
        build();
        mornix->pendingResult = true;
        mornix->handleSignal(word);
        EXPECT_EQ(mornix->activity, activity);
        EXPECT_TRUE(mornix->mornixWorking);
        EXPECT_EQ(mornix->lastActivitySignal, time.now());
        EXPECT_EQ(mornix->lastWorkSignal, time.now());
        EXPECT_EQ(mornix->pendingResult.has_value(), activity != Activity::command)
            << "only a new command clears a waiting outcome";
    }
}

TEST_F(SignalHandlingTest, AnOutcomeIsKeptOnlyAroundACommand) {
    struct Case {
        const char* what;
        std::optional<Activity> held;
        Activity activity;
        std::string word;
        std::optional<bool> kept;
    };
    const std::vector<Case> cases = {
        {"typing, nothing held", std::nullopt, Activity::typing, "passed", std::nullopt},
        {"holding the command prop", Activity::command, Activity::typing, "failed", false},
        {"the activity is command", Activity::typing, Activity::command, "passed", true},
        {"holding the reading prop", Activity::reading, Activity::reading, "failed", std::nullopt},
    };
    // The outcome is kept when the command prop is held or the activity is command, as false for
    // failed and true for passed; otherwise it stays empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        mornix->held = c.held;
        mornix->activity = c.activity;
        mornix->handleSignal(c.word);
        EXPECT_EQ(mornix->pendingResult, c.kept);
    }
}

TEST_F(SignalHandlingTest, ANewCommandSwallowsAWaitingFailure) {
    startIdle();
    post("command");
    advance(commandStart().totalSeconds() + 0.5);
    ASSERT_EQ(lastName(), "commandLoop");
    // The busy frame keeps commandFailed from playing right away, so the failure waits in
    // pendingResult.
    playUncuttable(1.0);  // the outcome has to wait
    post("failed");
    EXPECT_EQ(mornix->pendingResult, false);
    // The new command clears the waiting failure, and after 10 s no commandFailed has played.
    post("command");
    EXPECT_FALSE(mornix->pendingResult);
    advance(10);
    for (const std::string& name : names())
        EXPECT_NE(name, "commandFailed");
}

TEST_F(SignalHandlingTest, AgentTripsPlayOnePerTickInArrivalOrder) {
    startIdle();
    playUncuttable(1.0);
    // agents queues true and agentsback queues false, in arrival order.
    post("agents");
    post("agents");
    post("agentsback");
    EXPECT_EQ(mornix->agentTrips, (std::deque<bool>{true, true, false}));
    const std::size_t from = played.size();
    // The busy second, then three trips of equal length, one per tick from the front of the queue.
    advance(1.0 + 3 * agentTrip(restImage(), true).totalSeconds() + 1e-6);
    const std::vector<std::string> seen = names(from);
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3),
              (std::vector<std::string>{"agentTrip", "agentTrip", "agentTrip"}));
    EXPECT_TRUE(mornix->agentTrips.empty());
}

TEST_F(SignalHandlingTest, LimitEndsWorkAndQueuesOneStop) {
    startIdle();
    post("type");
    advance(2);
    playUncuttable(1.0);
    // Two limit posts with different file texts queue only one stop, and the tracked reset comes
    // from the second text: now plus 7200 s.
    writeHomeFile(".mornix/touchbar-limit-hit.json", R"({"resets_at": 1773150000})");
    post("limit");
    writeHomeFile(".mornix/touchbar-limit-hit.json", "Usage limit reached; resets in 2h");
    post("limit");
    EXPECT_FALSE(mornix->mornixWorking);
    EXPECT_FALSE(mornix->needsAttention);
    ASSERT_EQ(mornix->announcements.size(), 1u);
    EXPECT_EQ(mornix->announcements.front().name, "stop");
    EXPECT_EQ(mornix->upcomingResets.at("limit"), static_cast<double>(time.now().nanos) / 1e9 + 7200);
    // Once the busy frame ends, the queued stop plays as limitStop.
    advance(1.0 + 1e-6);
    EXPECT_EQ(lastName(), "limitStop");
}

TEST_F(SignalHandlingTest, AResetTimeAlreadyPastIsNotTracked) {
    startIdle();
    writeHomeFile(".mornix/touchbar-limit-hit.json", R"({"resets_at": 1773140000})");  // an hour ago
    // A reset time already past is not tracked: limitStop still plays, but no limitReset is ever
    // announced.
    post("limit");
    EXPECT_EQ(mornix->upcomingResets.count("limit"), 0u);
    EXPECT_EQ(lastName(), "limitStop");
    advance(15 + 1e-6);  // the next usage check
    for (const std::string& name : names())
        EXPECT_NE(name, "limitReset");
    EXPECT_TRUE(mornix->announcements.empty());
}

TEST_F(SignalHandlingTest, DoneEndsWorkAndAttention) {
    startIdle();
    post("question");
    EXPECT_EQ(lastName(), "question");
    EXPECT_TRUE(mornix->attentionIsQuestion);
    post("done");
    EXPECT_FALSE(mornix->needsAttention);
    EXPECT_FALSE(mornix->mornixWorking);
    EXPECT_TRUE(startsWith(lastName(), "rest+"));
}

TEST_F(SignalHandlingTest, OtherWordsChangeNothing) {
    startIdle();
    const std::size_t count = played.size();
    // Words match exactly and by case: a capital, a trailing space, an empty word and unknown
    // words change nothing, whether handed to handleSignal or posted.
    for (const std::string word : {"hello", "stop", "Working", "read ", ""})
        mornix->handleSignal(word);
    bus.post("com.mornixtouchbar.hello");
    advance(0);
    EXPECT_EQ(played.size(), count);
    EXPECT_FALSE(mornix->mornixWorking);
    EXPECT_TRUE(mornix->announcements.empty());
}

}  // namespace
}  // namespace zibble
