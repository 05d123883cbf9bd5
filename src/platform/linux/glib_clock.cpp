/*
 * Reads the wall clock as nanoseconds since the Unix epoch, and hands conversion to and from local
 * calendar fields to the local-time helpers, passing on whatever they return.
 */
#include "platform/linux/glib_clock.h"

#include <chrono>

#include "util/local_time.h"

namespace zibble {

Instant SystemClock::now() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Instant{std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()};
}

LocalDateTime SystemClock::local(Instant t) const {
    return localDateTime(t);
}

std::optional<Instant> SystemClock::fromLocal(const LocalDateTime& fields) const {
    return instantFromLocal(fields);
}

}  // namespace zibble
