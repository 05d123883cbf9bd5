#include "util/virtual_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "util/local_time.h"

namespace zibble {
namespace {

// Longer delays are clamped so that deadlines stay far from the int64 limits (about 31 years).
constexpr double longestDelaySeconds = 1e9;

// A delay in whole nanoseconds: NaN and negative delays are zero, very long ones are clamped.
std::int64_t delayNanos(double seconds) {
    if (!(seconds > 0)) return 0;
    return nanosFromSeconds(std::fmin(seconds, longestDelaySeconds));
}

}  // namespace

class VirtualTime::VirtualClock final : public Clock {
  public:
    explicit VirtualClock(const VirtualTime& time) : time_(time) {}
    Instant now() const override { return time_.now(); }
    LocalDateTime local(Instant t) const override { return localDateTime(t); }
    std::optional<Instant> fromLocal(const LocalDateTime& fields) const override {
        return instantFromLocal(fields);
    }

  private:
    const VirtualTime& time_;
};

class VirtualTime::VirtualScheduler final : public Scheduler {
  public:
    explicit VirtualScheduler(VirtualTime& time) : time_(time) {}
    TaskId after(double seconds, Work work) override { return time_.schedule(seconds, 0, std::move(work)); }
    TaskId every(double seconds, Work work) override {
        // A repeating timer always moves forward, which is what keeps every advance finite.
        const double interval = seconds > 0 ? seconds : 1e-9;
        return time_.schedule(interval, interval, std::move(work));
    }
    void post(Work work) override { time_.schedule(0, 0, std::move(work)); }
    void cancel(TaskId id) override { time_.cancel(id); }

  private:
    VirtualTime& time_;
};

VirtualTime::VirtualTime(Instant start)
    : now_(start),
      clock_(std::make_unique<VirtualClock>(*this)),
      scheduler_(std::make_unique<VirtualScheduler>(*this)) {}

VirtualTime::~VirtualTime() = default;

Clock& VirtualTime::clock() {
    return *clock_;
}
Scheduler& VirtualTime::scheduler() {
    return *scheduler_;
}
Instant VirtualTime::now() const {
    return now_;
}

std::optional<Instant> VirtualTime::nextDue() const {
    if (queue_.empty()) return std::nullopt;
    return Instant{std::get<0>(*queue_.begin())};
}

TaskId VirtualTime::schedule(double delaySeconds, double intervalSeconds, Scheduler::Work work) {
    const TaskId id = nextId_++;
    Task task;
    task.work = std::move(work);
    task.start = now_.nanos;
    task.interval = intervalSeconds > 0 ? std::max<std::int64_t>(delayNanos(intervalSeconds), 1) : 0;
    task.due = task.interval > 0 ? task.start + task.interval : task.start + delayNanos(delaySeconds);
    task.order = nextOrder_++;
    queue_.emplace(task.due, task.order, id);
    tasks_.emplace(id, std::move(task));
    return id;
}

void VirtualTime::cancel(TaskId id) {
    const auto found = tasks_.find(id);
    if (found == tasks_.end()) return;
    queue_.erase(QueueKey{found->second.due, found->second.order, id});
    tasks_.erase(found);
}

void VirtualTime::advanceBy(double seconds) {
    advanceTo(Instant{now_.nanos + delayNanos(seconds)});
}

void VirtualTime::advanceTo(Instant t) {
    if (advancing_) {
        std::fprintf(stderr, "VirtualTime: advance from inside an advance ignored\n");
        return;
    }
    advancing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{advancing_};
    const std::int64_t target = std::max(t.nanos, now_.nanos);
    stalled_ = false;
    std::size_t runs = 0;
    while (!queue_.empty() && std::get<0>(*queue_.begin()) <= target) {
        if (runs == runLimit_) {
            stalled_ = true;
            std::fprintf(stderr, "VirtualTime: advance stopped after %zu runs; work keeps scheduling work\n",
                         runs);
            return;
        }
        const auto [due, order, id] = *queue_.begin();
        queue_.erase(queue_.begin());
        Task& task = tasks_.at(id);
        now_ = Instant{due};
        if (task.interval == 0) {
            Scheduler::Work work = std::move(task.work);
            tasks_.erase(id);
            ++runs;
            work();
            continue;
        }
        // A repeating task stays registered while it runs, so that it can cancel itself; its next deadline
        // is fixed by its arm time, not by this run.
        ++task.fires;
        task.due = task.start + (task.fires + 1) * task.interval;
        queue_.emplace(task.due, task.order, id);
        Scheduler::Work work = task.work;  // a copy: the task may be cancelled from inside its own run
        ++runs;
        work();
    }
    now_ = Instant{target};
}

}  // namespace zibble
