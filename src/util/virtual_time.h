#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "platform/clock.h"
#include "platform/instant.h"
#include "platform/scheduler.h"

namespace zibble {

// One virtual time source driving both a clock and a main queue, for tests and the simulator. Time moves only
// when advanceBy or advanceTo is called; work runs inside those calls, on the caller's thread. Not
// thread-safe.
class VirtualTime {
  public:
    // Work runs allowed in one advance before it stops: only work that keeps scheduling work at the same
    // instant can reach it, since repeating timers always move forward.
    static constexpr std::size_t defaultRunLimit = 1'000'000;

    explicit VirtualTime(Instant start);
    ~VirtualTime();
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    // The clock reads now(); its calendar fields use the process's time zone (localtime_r, mktime).
    Clock& clock();
    // after/every/post/cancel on the virtual queue; delays are kept in whole nanoseconds, never rounded.
    Scheduler& scheduler();
    Instant now() const;

    // Runs, in deadline order and then in the order it was scheduled, every piece of work due up to now +
    // seconds, including work scheduled while advancing; each runs with now() at its deadline. Afterwards
    // now() is now + seconds. Zero runs only the work due now; a negative or NaN advance is treated as zero.
    void advanceBy(double seconds);
    // The same up to t; a t at or before now() only runs the work due now. Called from inside work that an
    // advance runs, it does nothing (time would otherwise run backwards when the outer advance goes on).
    void advanceTo(Instant t);

    // True when the last advance stopped at the run limit, leaving now() at the deadline of the last run.
    bool stalled() const { return stalled_; }
    void setRunLimit(std::size_t runs) { runLimit_ = runs; }
    // Scheduled pieces of work, a repeating timer counting once.
    std::size_t pendingCount() const { return tasks_.size(); }
    // The deadline of the next piece of work; none when nothing is scheduled.
    std::optional<Instant> nextDue() const;

  private:
    class VirtualClock;
    class VirtualScheduler;
    struct Task {
        Scheduler::Work work;
        std::int64_t due = 0;
        std::uint64_t order = 0;    // when it was armed; breaks ties between equal deadlines
        std::int64_t start = 0;     // a repeating task's arm time
        std::int64_t interval = 0;  // > 0 for a repeating task
        std::int64_t fires = 0;     // runs so far of a repeating task
    };
    using QueueKey = std::tuple<std::int64_t, std::uint64_t, TaskId>;  // due, order, id

    TaskId schedule(double delaySeconds, double intervalSeconds, Scheduler::Work work);
    void cancel(TaskId id);

    Instant now_;
    std::unique_ptr<VirtualClock> clock_;
    std::unique_ptr<VirtualScheduler> scheduler_;
    std::map<TaskId, Task> tasks_;
    std::set<QueueKey> queue_;
    TaskId nextId_ = 1;
    std::uint64_t nextOrder_ = 0;
    std::size_t runLimit_ = defaultRunLimit;
    bool stalled_ = false;
    bool advancing_ = false;
};

}  // namespace zibble
