#pragma once

#include <cstdint>
#include <functional>

namespace zibble {

// Identifies a scheduled piece of work so that it can be cancelled. 0 never names a task.
using TaskId = std::uint64_t;

// The main queue with its timers. Everything runs on one thread: work never runs inside the call that
// scheduled it, and work due at the same instant runs in the order it was scheduled.
class Scheduler {
  public:
    using Work = std::function<void()>;

    virtual ~Scheduler() = default;
    // Runs work once, `seconds` from now; zero or negative seconds run it on the next turn of the queue,
    // after work already queued for now.
    virtual TaskId after(double seconds, Work work) = 0;
    // Runs work every `seconds` (> 0) at a fixed rate: the n-th run is due at arm time + n × seconds, however
    // late earlier runs were. Runs until cancelled. A zero or negative interval counts as the shortest one
    // the binding has (one nanosecond virtual, one millisecond real); a real loop held up past several due
    // times runs once for all of them and then keeps to the same grid.
    virtual TaskId every(double seconds, Work work) = 0;
    // Queues work on the main queue, after work already queued (the same as after(0, work)).
    virtual void post(Work work) = 0;
    // Cancels a task that has not run yet, or a repeating task (also from inside its own run). Unknown,
    // finished or already cancelled ids are ignored.
    virtual void cancel(TaskId id) = 0;
};

}  // namespace zibble
