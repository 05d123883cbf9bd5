#include "platform/linux/glib_scheduler.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zibble {
namespace {

// A private main context made the thread's default for one test, and a way to turn it until a condition
// holds.
class GlibSchedulerTest : public ::testing::Test {
  protected:
    GlibSchedulerTest() : context_(g_main_context_new()) { g_main_context_push_thread_default(context_); }
    ~GlibSchedulerTest() override {
        g_main_context_pop_thread_default(context_);
        g_main_context_unref(context_);
    }

    // Turns the loop until done() or the timeout; false on timeout.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds = 5) {
        const gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(timeoutSeconds * 1e6);
        while (!done()) {
            if (g_get_monotonic_time() > deadline) return false;
            g_main_context_iteration(context_, FALSE);
            g_usleep(200);
        }
        return true;
    }
    // Milliseconds since the test's start, on the loop's clock.
    double elapsedMs() const { return static_cast<double>(g_get_monotonic_time() - start_) / 1000.0; }

    GMainContext* context_;
    gint64 start_ = g_get_monotonic_time();
};

TEST(GlibSchedulerDelay, RoundsUpToWholeMilliseconds) {
    const std::vector<std::pair<double, std::int64_t>> cases{
        {0.3, 300}, {1.5, 1500}, {0.0001, 1},       {0.0010001, 2},
        {0, 0},     {-2, 0},     {std::nan(""), 0}, {1e12, 1'000'000'000'000}};
    for (const auto& [seconds, millis] : cases)
        EXPECT_EQ(GlibScheduler::delayMillis(seconds), millis) << seconds;
}

TEST_F(GlibSchedulerTest, RunsInDeadlineOrderThenArmingOrderEvenWhenLateAndNeverEarly) {
    GlibScheduler queue(context_);
    std::vector<std::string> order;
    std::vector<double> at;
    const auto note = [&](std::string what) {
        return [&, what] {
            order.push_back(what);
            at.push_back(elapsedMs());
        };
    };
    queue.after(0.03, note("b"));
    queue.after(0.01, note("a"));
    queue.after(0.03, note("c"));
    queue.post(note("posted"));
    EXPECT_TRUE(order.empty());  // never inside the call
    g_usleep(40'000);            // the loop comes late to every deadline at once
    ASSERT_TRUE(runUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "a", "b", "c"}));
    EXPECT_GE(at[1], 10.0);
    EXPECT_GE(at[2], 30.0);
}

TEST_F(GlibSchedulerTest, CancelledWorkNeverRunsAlsoWhenARepeatingTaskCancelsItself) {
    GlibScheduler queue(context_);
    int dropped = 0;
    int repeats = 0;
    const TaskId drop = queue.after(0.005, [&] { ++dropped; });
    queue.cancel(drop);
    queue.cancel(drop);
    queue.cancel(424242);
    TaskId self = 0;
    self = queue.every(0.002, [&] {
        if (++repeats == 3) queue.cancel(self);
    });
    ASSERT_TRUE(runUntil([&] { return repeats == 3; }));
    bool later = false;
    queue.after(0.03, [&] { later = true; });
    ASSERT_TRUE(runUntil([&] { return later; }));
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(repeats, 3);
}

TEST_F(GlibSchedulerTest, RepeatingTimerKeepsToItsGridAndCoalescesMissedRuns) {
    GlibScheduler queue(context_);
    std::vector<double> at;
    TaskId id = 0;
    id = queue.every(0.01, [&] {
        at.push_back(elapsedMs());
        if (at.size() == 2) g_usleep(45'000);  // the loop is held up past several due times
        if (at.size() == 6) queue.cancel(id);
    });
    ASSERT_TRUE(runUntil([&] { return at.size() == 6; }));
    // The n-th run is never before n x 10 ms, and runs do not drift: each one stays on the 10 ms grid.
    for (std::size_t n = 0; n < at.size(); ++n)
        EXPECT_GE(at[n], 10.0 * static_cast<double>(n + 1)) << n;
    // The runs due at 30, 40, 50 and 60 ms were held up to about 65 ms: replaying them all would put the
    // sixth run near 65 ms, coalescing puts one there and the next ones on the grid at 70, 80 and 90 ms.
    EXPECT_GE(at[5], 85.0);
}

TEST_F(GlibSchedulerTest, PostFromAnotherThreadRunsOnTheLoopThread) {
    GlibScheduler queue(context_);
    const std::thread::id loopThread = std::this_thread::get_id();
    std::vector<int> seen;
    bool onLoopThread = true;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) {
            queue.post([&, i] {
                seen.push_back(i);
                onLoopThread = onLoopThread && std::this_thread::get_id() == loopThread;
            });
        }
    });
    poster.join();
    ASSERT_TRUE(runUntil([&] { return seen.size() == 100; }));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(onLoopThread);
}

TEST_F(GlibSchedulerTest, PendingWorkIsDroppedWithTheScheduler) {
    bool ran = false;
    {
        GlibScheduler queue(context_);
        queue.after(0.001, [&] { ran = true; });
        queue.every(0.001, [&] { ran = true; });
        queue.post([&] { ran = true; });
    }
    g_usleep(5000);
    while (g_main_context_iteration(context_, FALSE)) {
    }
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace zibble
