#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include "platform/scheduler.h"

typedef struct _GMainContext GMainContext;
typedef struct _GSource GSource;

namespace zibble {

// The main queue on a GLib main context. Delays are rounded up to whole milliseconds and measured on the
// monotonic clock, so work never runs early and a change of the wall clock moves no timer. A repeating
// timer's n-th run is due at arm time + n × interval; when the loop was held up past several due times, they
// are coalesced into one run and the next one keeps to the same grid. Work due at the same time runs in the
// order it was armed. after, every and cancel belong to the context's thread; post may be called from any
// thread.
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
        GSource* source = nullptr;  // owned by the context while attached
        Work work;
        std::int64_t startMicros = 0;
        std::int64_t intervalMicros = 0;  // > 0 for a repeating task
        std::int64_t fires = 0;
    };
    static int dispatchTask(GSource* source, int (*)(void*), void*);
    static int dispatchPost(GSource* source, int (*)(void*), void*);
    TaskId arm(std::int64_t delayMicros, std::int64_t intervalMicros, Work work);
    bool run(TaskId id);

    GMainContext* context_;
    std::map<TaskId, Task> tasks_;
    TaskId nextId_ = 1;
    std::mutex postsMutex_;  // post may come from any thread
    std::set<GSource*> posts_;
};

}  // namespace zibble
