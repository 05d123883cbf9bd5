#pragma once

#include "platform/clock.h"

namespace zibble {

// The system's wall clock at nanosecond resolution; calendar fields in the process's time zone.
class SystemClock final : public Clock {
  public:
    Instant now() const override;
    LocalDateTime local(Instant t) const override;
    std::optional<Instant> fromLocal(const LocalDateTime& fields) const override;
};

}  // namespace zibble
