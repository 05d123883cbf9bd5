#include "platform/linux/glib_scheduler.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/instant.h"

namespace zibble {
namespace {

constexpr double longestDelaySeconds = 1e9;  // about 31 years; keeps deadlines far from the int64 limits

// A source that becomes ready at its ready time and runs one task of its scheduler.
struct TaskSource {
    GSource base;
    GlibScheduler* owner;
    TaskId id;
};

// A source that runs one posted piece of work as soon as the loop turns, and owns it.
struct PostSource {
    GSource base;
    GlibScheduler* owner;
    Scheduler::Work* work;
};

void finalizePost(GSource* source) {
    auto* post = reinterpret_cast<PostSource*>(source);
    delete post->work;
    post->work = nullptr;
}

}  // namespace

int GlibScheduler::dispatchPost(GSource* source, int (*)(void*), void*) {
    auto* post = reinterpret_cast<PostSource*>(source);
    {
        const std::lock_guard<std::mutex> lock(post->owner->postsMutex_);
        post->owner->posts_.erase(source);
    }
    Scheduler::Work work = std::move(*post->work);
    work();
    return G_SOURCE_REMOVE;
}

int GlibScheduler::dispatchTask(GSource* source, int (*)(void*), void*) {
    auto* task = reinterpret_cast<TaskSource*>(source);
    return task->owner->run(task->id) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

GlibScheduler::GlibScheduler(GMainContext* context)
    : context_(context ? g_main_context_ref(context) : g_main_context_ref(g_main_context_default())) {}

GlibScheduler::~GlibScheduler() {
    for (auto& [id, task] : tasks_)
        g_source_destroy(task.source);
    tasks_.clear();
    g_main_context_unref(context_);
}

std::int64_t GlibScheduler::delayMillis(double seconds) {
    if (!(seconds > 0)) return 0;
    const std::int64_t nanos = nanosFromSeconds(std::fmin(seconds, longestDelaySeconds));
    return (nanos + 999'999) / 1'000'000;
}

TaskId GlibScheduler::arm(std::int64_t delayMicros, std::int64_t intervalMicros, Work work) {
    static GSourceFuncs taskFuncs = {nullptr, nullptr, &GlibScheduler::dispatchTask,
                                     nullptr, nullptr, nullptr};
    const TaskId id = nextId_++;
    GSource* source = g_source_new(&taskFuncs, sizeof(TaskSource));
    auto* taskSource = reinterpret_cast<TaskSource*>(source);
    taskSource->owner = this;
    taskSource->id = id;
    const std::int64_t start = g_get_monotonic_time();
    g_source_set_ready_time(source, start + delayMicros);
    g_source_set_name(source, "zibble task");
    Task task;
    task.source = source;
    task.work = std::move(work);
    task.startMicros = start;
    task.intervalMicros = intervalMicros;
    tasks_.emplace(id, std::move(task));
    // Sources of one priority are dispatched in the order they were attached: work armed first runs first.
    g_source_attach(source, context_);
    g_source_unref(source);
    return id;
}

TaskId GlibScheduler::after(double seconds, Work work) {
    return arm(delayMillis(seconds) * 1000, 0, std::move(work));
}

TaskId GlibScheduler::every(double seconds, Work work) {
    const std::int64_t interval = std::max<std::int64_t>(delayMillis(seconds), 1) * 1000;
    return arm(interval, interval, std::move(work));
}

void GlibScheduler::post(Work work) {
    static GSourceFuncs postFuncs = {nullptr,      nullptr, &GlibScheduler::dispatchPost,
                                     finalizePost, nullptr, nullptr};
    GSource* source = g_source_new(&postFuncs, sizeof(PostSource));
    auto* post = reinterpret_cast<PostSource*>(source);
    post->owner = this;
    post->work = new Work(std::move(work));
    g_source_set_ready_time(source, 0);  // ready at once
    g_source_set_name(source, "zibble post");
    const std::lock_guard<std::mutex> lock(postsMutex_);
    posts_.insert(source);
    g_source_attach(source, context_);  // thread-safe, and wakes the context
    g_source_unref(source);
}

void GlibScheduler::cancel(TaskId id) {
    const auto found = tasks_.find(id);
    if (found == tasks_.end()) return;
    g_source_destroy(found->second.source);  // also allowed from inside the task's own run
    tasks_.erase(found);
}

bool GlibScheduler::run(TaskId id) {
    const auto found = tasks_.find(id);
    if (found == tasks_.end()) return false;
    Task& task = found->second;
    if (task.intervalMicros == 0) {
        Work work = std::move(task.work);
        tasks_.erase(found);
        work();
        return false;
    }
    // The next due time on the arm-time grid that lies in the future: missed ones are coalesced.
    const std::int64_t now = g_get_monotonic_time();
    std::int64_t next = task.startMicros + (task.fires + 2) * task.intervalMicros;
    if (next <= now) next = now - (now - task.startMicros) % task.intervalMicros + task.intervalMicros;
    task.fires = (next - task.startMicros) / task.intervalMicros - 1;
    g_source_set_ready_time(task.source, next);
    Work work = task.work;  // a copy: the task may cancel itself while it runs
    work();
    return tasks_.contains(id);
}

}  // namespace zibble
