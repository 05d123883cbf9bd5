#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include "platform/scheduler.h"

typedef struct _GMainContext GMainContext;
typedef struct _GSource GSource;

namespace zibble {

// The main queue on a GLib main context, as one source whose ready time is the earliest deadline. Delays are
// rounded up to whole milliseconds and measured on the monotonic clock, so work never runs early and a change
// of the wall clock moves no timer. Work runs in deadline order, then in the order it was armed, also when
// the loop comes late to several deadlines at once. A repeating timer's n-th run is due at arm time + n ×
// interval; when the loop was held up past several due times, they are coalesced into one run and the next
// one keeps to the same grid. Work armed while the queue runs waits for the next turn of the loop, so other
// sources (the window, the buses) are never starved. after, every and cancel belong to the context's thread;
// post may be called from any thread.
class GlibScheduler final : public Scheduler {
  public:
    // Uses context (the default main context when null); pending work is dropped when the scheduler goes.
    explicit GlibScheduler(GMainContext* context = nullptr);
    ~GlibScheduler() override;
    GlibScheduler(const GlibScheduler&) = delete;
    GlibScheduler& operator=(const GlibScheduler&) = delete;

    TaskId after(double seconds, Work work) override;
    TaskId every(double seconds, Work work) override;
    void post(Work work) override;
    void cancel(TaskId id) override;

    // A delay in whole milliseconds, rounded up; NaN and negative delays are 0, very long ones are clamped.
    static std::int64_t delayMillis(double seconds);

  private:
    struct Task {
        Work work;
        std::int64_t due = 0;  // monotonic microseconds
        std::uint64_t order = 0;
        std::int64_t start = 0;
        std::int64_t interval = 0;  // > 0 for a repeating task
    };
    struct Posted {
        std::int64_t due;
        std::uint64_t order;
        Work work;
    };
    using QueueKey = std::tuple<std::int64_t, std::uint64_t, TaskId>;  // due, order, id

    static int dispatch(GSource* source, int (*)(void*), void*);
    TaskId arm(std::int64_t delayMicros, std::int64_t intervalMicros, Work work);
    void insert(TaskId id, Task task);
    void runDue();
    void takePosted();
    void updateReadyTime();  // with inboxMutex_ held

    GSource* source_;
    std::map<TaskId, Task> tasks_;
    std::set<QueueKey> queue_;
    TaskId nextId_ = 1;
    std::atomic<std::uint64_t> nextOrder_{0};
    std::mutex inboxMutex_;  // guards inbox_ and the source's ready time
    std::vector<Posted> inbox_;
};

}  // namespace zibble
