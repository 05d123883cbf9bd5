/*
 * Runs all work from one custom GSource. after and every arm tasks into a set ordered by deadline,
 * arm order and id, and post appends to a mutex-guarded inbox from any thread. The source's ready
 * time is kept at the earliest deadline. When GLib dispatches, runDue first moves the inbox into
 * the queue, then runs each task that is due now and was armed before the turn began, rescheduling
 * repeating ones, and finally sets the ready time again. dispatch always returns
 * G_SOURCE_CONTINUE, so the source lives until the destructor destroys it.
 */
#include "platform/linux/glib_scheduler.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/instant.h"

namespace zibble {
namespace {

constexpr double longestDelaySeconds = 1e9;  // about 31 years; keeps deadlines far from the int64 limits

// GLib allocates the source with room for this struct; base must come first so the GSource pointer
// can be cast back to it.
struct QueueSource {
    GSource base;
    GlibScheduler* owner;
};

}  // namespace

GlibScheduler::GlibScheduler(GMainContext* context) {
    // Only dispatch is given: with no prepare or check, the source becomes ready purely through
    // its ready time.
    static GSourceFuncs funcs = {nullptr, nullptr, &GlibScheduler::dispatch, nullptr, nullptr, nullptr};
    source_ = g_source_new(&funcs, sizeof(QueueSource));
    reinterpret_cast<QueueSource*>(source_)->owner = this;
    g_source_set_name(source_, "zibble main queue");
    // -1 keeps the source idle until something is armed or posted.
    g_source_set_ready_time(source_, -1);
    g_source_attach(source_, context ? context : g_main_context_default());
}

GlibScheduler::~GlibScheduler() {
    g_source_destroy(source_);
    g_source_unref(source_);
}

// Example: 0.0015 s is 1,500,000 ns, which rounds up to 2 ms; even 1e-9 s gives 1 ms.
std::int64_t GlibScheduler::delayMillis(double seconds) {
    // The negated comparison also catches NaN, which fails every comparison.
    if (!(seconds > 0)) return 0;
    const std::int64_t nanos = nanosFromSeconds(std::fmin(seconds, longestDelaySeconds));
    return (nanos + 999'999) / 1'000'000;
}

TaskId GlibScheduler::after(double seconds, Work work) {
    return arm(delayMillis(seconds) * 1000, 0, std::move(work));
}

TaskId GlibScheduler::every(double seconds, Work work) {
    // A zero or negative interval is raised to 1 ms, so the grid arithmetic in runDue always
    // divides by a positive step.
    const std::int64_t interval = std::max<std::int64_t>(delayMillis(seconds), 1) * 1000;
    return arm(interval, interval, std::move(work));
}

TaskId GlibScheduler::arm(std::int64_t delayMicros, std::int64_t intervalMicros, Work work) {
    const TaskId id = nextId_++;
    Task task;
    task.work = std::move(work);
    task.start = g_get_monotonic_time();
    task.due = task.start + delayMicros;
    task.order = nextOrder_++;
    task.interval = intervalMicros;
    insert(id, std::move(task));
    // The lock is taken only for the ready time, which post may change at the same moment from
    // another thread.
    const std::lock_guard<std::mutex> lock(inboxMutex_);
    updateReadyTime();
    return id;
}

void GlibScheduler::insert(TaskId id, Task task) {
    queue_.emplace(task.due, task.order, id);
    tasks_.emplace(id, std::move(task));
}

void GlibScheduler::post(Work work) {
    const std::lock_guard<std::mutex> lock(inboxMutex_);
    // Posted work is due at once; its order number comes from the shared atomic counter, so it
    // sorts among timers armed on the context's thread.
    inbox_.push_back({g_get_monotonic_time(), nextOrder_++, std::move(work)});
    g_source_set_ready_time(source_, 0);  // thread-safe; wakes the context
}

void GlibScheduler::cancel(TaskId id) {
    const auto found = tasks_.find(id);
    if (found == tasks_.end()) return;
    // The key must match what insert stored exactly. For a repeating task that is running now, due
    // already holds its next deadline, so this removes the rescheduled entry.
    queue_.erase(QueueKey{found->second.due, found->second.order, id});
    tasks_.erase(found);
    // The source's ready time may now be early; an early wake-up finds nothing due and re-arms.
}

int GlibScheduler::dispatch(GSource* source, int (*)(void*), void*) {
    reinterpret_cast<QueueSource*>(source)->owner->runDue();
    return G_SOURCE_CONTINUE;
}

// Swapping under the lock keeps the critical section short; posted items get their ids here on the
// context's thread, with no interval, so each runs once.
void GlibScheduler::takePosted() {
    std::vector<Posted> posted;
    {
        const std::lock_guard<std::mutex> lock(inboxMutex_);
        posted.swap(inbox_);
    }
    for (Posted& item : posted) {
        Task task;
        task.work = std::move(item.work);
        task.due = item.due;
        task.order = item.order;
        insert(nextId_++, std::move(task));
    }
}

void GlibScheduler::runDue() {
    takePosted();
    const std::int64_t now = g_get_monotonic_time();
    const std::uint64_t armedBefore = nextOrder_;  // work armed from here on waits for the next turn
    while (!queue_.empty()) {
        const auto [due, order, id] = *queue_.begin();
        // The queue is sorted by due first, so the first entry not yet due ends the turn; an entry
        // armed during this turn also ends it.
        if (due > now || order >= armedBefore) break;
        queue_.erase(queue_.begin());
        Task& task = tasks_.at(id);
        if (task.interval == 0) {
            // The work is taken out before the record is erased, so it can run after the task is
            // gone and may arm or cancel freely.
            Work work = std::move(task.work);
            tasks_.erase(id);
            work();
            continue;
        }
        // The next due time on the arm-time grid that lies in the future: missed ones are coalesced.
        const std::int64_t missed = (now - task.start) / task.interval;
        // Example: start 1000, interval 500, now 2700: missed is 3, so the next run is due at 3000
        // and the overdue 2000 and 2500 are never run separately.
        task.due = task.start + (missed + 1) * task.interval;
        queue_.emplace(task.due, task.order, id);
        Work work = task.work;  // a copy: the task may cancel itself while it runs
        work();
    }
    // The ready time is recomputed with the lock held, since work that ran may have posted to the
    // inbox.
    const std::lock_guard<std::mutex> lock(inboxMutex_);
    updateReadyTime();
}

void GlibScheduler::updateReadyTime() {
    // A non-empty inbox means a post arrived after takePosted; 0 makes the source ready at once.
    if (!inbox_.empty()) {
        g_source_set_ready_time(source_, 0);
    } else if (queue_.empty()) {
        g_source_set_ready_time(source_, -1);
    } else {
        // The first entry has the earliest deadline, in the same monotonic microseconds that
        // GLib's ready time uses.
        g_source_set_ready_time(source_, std::get<0>(*queue_.begin()));
    }
}

}  // namespace zibble
