/*
 * Tests VirtualTime, which drives a Clock and a Scheduler from one manual time source. Advancing
 * runs due work in deadline order, then posting order, never inside the call that scheduled it,
 * and stops at a run limit when work keeps posting work. Repeating timers, cancellation, far-past
 * arithmetic and local calendar fields under a pinned time zone are checked too. The Fixture logs
 * each run with its offset from start in seconds.
 */
#include "util/virtual_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/local_time.h"

namespace zibble {
namespace {

constexpr Instant start = instantFromUnixSeconds(1'700'000'000);

// Runs one test's worth of work on a virtual queue and records what ran, with the time it ran at.
struct Fixture {
    VirtualTime time{start};
    Scheduler& queue = time.scheduler();
    std::vector<std::string> log;

    Scheduler::Work note(std::string what) {
        // std::to_string of a double prints six decimals, so a run 1.5 s after start logs as
        // "@1.500000".
        return [this, what] { log.push_back(what + "@" + std::to_string((time.now() - start))); };
    }
};

TEST(VirtualTime, ClockAndQueueShareOneTimeSource) {
    Fixture f;
    EXPECT_EQ(f.time.clock().now(), start);
    f.time.advanceBy(2.5);
    EXPECT_EQ(f.time.now(), start + 2.5);
    EXPECT_EQ(f.time.clock().now(), f.time.now());
    // An advanceTo an earlier instant and a negative advanceBy both leave the time where it is.
    f.time.advanceTo(start + 1.0);  // time never goes back
    EXPECT_EQ(f.time.now(), start + 2.5);
    f.time.advanceBy(-3);
    EXPECT_EQ(f.time.now(), start + 2.5);
    // These two are due 3.5 and 4.5 s after start; the expected log entry at 4.5 and the final
    // time of 7.5 show that the nested advanceBy(100) has no effect.
    f.queue.after(1, [&] { f.time.advanceBy(100); });  // a nested advance would run time backwards later
    f.queue.after(2, f.note("after the nested advance"));
    f.time.advanceBy(5);
    EXPECT_EQ(f.log, (std::vector<std::string>{"after the nested advance@4.500000"}));
    EXPECT_EQ(f.time.now(), start + 7.5);
}

TEST(VirtualTime, RunsDueWorkInDeadlineOrderThenPostingOrder) {
    Fixture f;
    f.queue.after(0.2, f.note("b"));
    f.queue.after(0.1, f.note("a"));
    f.queue.after(0.2, f.note("c"));
    f.queue.post(f.note("now"));
    // A negative delay counts as zero, so this runs at 0 together with the post and, being posted
    // later, after it.
    f.queue.after(-1, f.note("negative"));
    f.queue.after(0.3, f.note("later"));
    f.time.advanceBy(0.2);
    EXPECT_EQ(f.log, (std::vector<std::string>{"now@0.000000", "negative@0.000000", "a@0.100000",
                                               "b@0.200000", "c@0.200000"}));
    EXPECT_EQ(f.time.pendingCount(), 1u);
    EXPECT_EQ(f.time.nextDue(), start + 0.3);
}

TEST(VirtualTime, WorkNeverRunsInsideTheCallThatScheduledIt) {
    Fixture f;
    f.queue.post(f.note("posted"));
    // A zero delay still waits for the next advance, even advanceBy(0).
    f.queue.after(0, f.note("zero"));
    EXPECT_TRUE(f.log.empty());
    f.time.advanceBy(0);
    EXPECT_EQ(f.log, (std::vector<std::string>{"posted@0.000000", "zero@0.000000"}));
}

TEST(VirtualTime, WorkScheduledWhileAdvancingRunsInTheSameAdvanceWhenDue) {
    Fixture f;
    f.queue.after(1, [&] {
        f.log.push_back("first");
        f.queue.post(f.note("posted by first"));
        f.queue.after(0.5, f.note("half a second after first"));
        f.queue.after(5, f.note("beyond the advance"));
    });
    // At 1.0 s, work armed before the advance runs before the post made during it. The 0.5 s task
    // made at 1.0 runs at 1.5 within the same advance, and the 5 s task, due at 6.0, stays queued.
    f.queue.after(1, f.note("second, armed before the posts"));
    f.time.advanceBy(2);
    EXPECT_EQ(f.log,
              (std::vector<std::string>{"first", "second, armed before the posts@1.000000",
                                        "posted by first@1.000000", "half a second after first@1.500000"}));
    EXPECT_EQ(f.time.now(), start + 2.0);
    EXPECT_EQ(f.time.nextDue(), start + 6.0);
}

TEST(VirtualTime, CancelledWorkDoesNotRunAndUnknownIdsAreIgnored) {
    Fixture f;
    const TaskId keep = f.queue.after(1, f.note("kept"));
    const TaskId drop = f.queue.after(1, f.note("dropped"));
    const TaskId dropLater = f.queue.after(2, f.note("dropped by earlier work"));
    // Runs at 1.5, before dropLater is due at 2, so a cancel made from inside work takes effect in
    // the same advance.
    f.queue.after(1.5, [&] { f.queue.cancel(dropLater); });
    f.queue.cancel(drop);
    f.queue.cancel(drop);
    // Cancelling twice, cancelling id 0 or cancelling an id never issued is expected to do
    // nothing.
    f.queue.cancel(0);
    f.queue.cancel(987654);
    f.time.advanceBy(3);
    f.queue.cancel(keep);  // already ran
    EXPECT_EQ(f.log, (std::vector<std::string>{"kept@1.000000"}));
    EXPECT_EQ(f.time.pendingCount(), 0u);
}

TEST(VirtualTime, RepeatingTimerKeepsAFixedRateAndStopsWhenCancelledFromItsOwnRun) {
    Fixture f;
    f.time.advanceBy(0.25);
    int runs = 0;
    TaskId id = 0;
    // The first run comes 1.5 s after arming at 0.25, so runs land at 1.75, 3.25, 4.75 and 6.25;
    // the fourth cancels the timer from inside its own run, leaving nothing pending.
    id = f.queue.every(1.5, [&] {
        f.log.push_back(std::to_string(f.time.now() - start));
        if (++runs == 4) f.queue.cancel(id);
    });
    f.time.advanceBy(100);
    EXPECT_EQ(f.log, (std::vector<std::string>{"1.750000", "3.250000", "4.750000", "6.250000"}));
    EXPECT_EQ(f.time.pendingCount(), 0u);
}

TEST(VirtualTime, FiveFramesOfPointThreeSecondsEndExactlyWhenTheOnePointFiveSecondPollFires) {
    Fixture f;
    f.queue.every(1.5, f.note("poll"));
    int frames = 0;
    std::function<void()> frame = [&] {
        ++frames;
        if (frames == 5) {
            f.log.push_back("fifth frame ends@" + std::to_string(f.time.now() - start));
            return;
        }
        f.queue.after(0.3, frame);
    };
    f.queue.after(0.3, frame);
    f.time.advanceBy(1.5);
    // The poll was armed first, so at the shared instant it runs first.
    EXPECT_EQ(f.log, (std::vector<std::string>{"poll@1.500000", "fifth frame ends@1.500000"}));
    // Exact boundaries: 3.0 s is not more than 3.0 s.
    EXPECT_FALSE((start + 3.0) - start > 3.0);
    // Five additions of 0.3 must land exactly on 1.5, which is what lets the fifth frame share the
    // poll's instant.
    EXPECT_EQ((start + 0.3 + 0.3 + 0.3 + 0.3 + 0.3), start + 1.5);
}

TEST(VirtualTime, AdvanceStopsAtTheRunLimitWhenWorkKeepsPostingWork) {
    Fixture f;
    // After 1000 runs the advance gives up and marks itself stalled, leaving the time at 1 s,
    // where the loop kept posting.
    f.time.setRunLimit(1000);
    int runs = 0;
    std::function<void()> forever = [&] {
        ++runs;
        f.queue.post(forever);
    };
    f.queue.after(1, forever);
    f.time.advanceBy(5);
    EXPECT_TRUE(f.time.stalled());
    EXPECT_EQ(runs, 1000);
    EXPECT_EQ(f.time.now(), start + 1.0);
    f.time.setRunLimit(10);
    // A new limit of 10 lets the still-pending work run ten more times, even with no time passing.
    f.time.advanceBy(0);
    EXPECT_EQ(runs, 1010);
}

TEST(VirtualTime, RepeatingTimersAloneNeverStallAnAdvance) {
    Fixture f;
    int runs = 0;
    // A tick every millisecond gives 60 000 runs in 60 s without stalling, and the next tick is
    // due at 60.001.
    f.queue.every(0.001, [&] { ++runs; });
    f.time.advanceBy(60);
    EXPECT_FALSE(f.time.stalled());
    EXPECT_EQ(runs, 60'000);
    EXPECT_EQ(f.time.nextDue(), start + 60.001);
}

TEST(VirtualTime, FarPastDifferencesDoNotOverflow) {
    const Instant now = instantFromUnixSeconds(4'102'444'800);  // 2100-01-01
    EXPECT_GT(now - farPast, 1e9);
    EXPECT_LT(farPast - now, -1e9);
    EXPECT_TRUE(now - farPast > 3600.0);
}

// Local calendar fields follow the process's time zone; TZ is pinned for these cases.
class LocalTime : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The caller's TZ, or its absence, is kept so that TearDown can restore it exactly.
        saved_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "Europe/Berlin", 1);
        // tzset makes the C library reread TZ after it changes.
        tzset();
    }
    void TearDown() override {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(LocalTime, FieldsRoundTripAndRollOver) {
    VirtualTime time{start};
    const Clock& clock = time.clock();
    // 2023-11-14 22:13:20 UTC is 23:13:20 in Berlin, a Tuesday.
    EXPECT_EQ(clock.local(start), (LocalDateTime{2023, 11, 14, 23, 13, 20, 2}));
    EXPECT_EQ(clock.fromLocal({2023, 11, 14, 23, 13, 20, 0}), start);
    // Day 32 of January rolls over to February 1, a Thursday (weekday 4).
    const auto rolled = clock.fromLocal({2024, 1, 32, 12, 0, 0, 0});
    ASSERT_TRUE(rolled);
    EXPECT_EQ(clock.local(*rolled), (LocalDateTime{2024, 2, 1, 12, 0, 0, 4}));
    // 02:30 on the spring-forward night does not exist there.
    EXPECT_FALSE(clock.fromLocal({2024, 3, 31, 2, 30, 0, 0}));
    // Before 1970 the fraction rounds toward the earlier second.
    EXPECT_EQ(localDateTime(Instant{-1}), (LocalDateTime{1970, 1, 1, 0, 59, 59, 4}));
    // farPast converts to a local year of 1823 rather than failing.
    EXPECT_EQ(clock.local(farPast).year, 1823);
}

}  // namespace
}  // namespace zibble
