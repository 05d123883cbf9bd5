#pragma once

#include <optional>

#include "platform/instant.h"

namespace zibble {

// Calendar fields of an instant in the user's time zone.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1…12
    int day = 1;    // 1…31
    int hour = 0;   // 0…23
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 = Sunday … 6 = Saturday

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The wall clock. Real and virtual clocks implement it; the core never reads the system time directly.
class Clock {
  public:
    virtual ~Clock() = default;
    // The current instant. A virtual clock returns the same value until its time source advances.
    virtual Instant now() const = 0;
    // Calendar fields of t in the local time zone (second precision; the fraction is dropped).
    virtual LocalDateTime local(Instant t) const = 0;
    // The instant of the given local calendar fields (weekday is ignored); none when the fields name no time
    // in the local zone. Out-of-range fields roll over as with mktime (day 32 of January is February 1).
    virtual std::optional<Instant> fromLocal(const LocalDateTime& fields) const = 0;
};

}  // namespace zibble
