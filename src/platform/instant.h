#pragma once

#include <cmath>
#include <cstdint>

namespace zibble {

// A wall-clock time point: whole nanoseconds since 1970-01-01 00:00:00 UTC.
struct Instant {
    std::int64_t nanos = 0;

    friend constexpr bool operator==(Instant, Instant) = default;
    friend constexpr auto operator<=>(Instant, Instant) = default;
};

// So early that every elapsed-time test against it passes, yet far enough from the int64 limits that
// the difference between it and any instant of this century cannot overflow.
inline constexpr Instant farPast{-(std::int64_t{1} << 62)};

// Seconds as whole nanoseconds, rounded to the nearest nanosecond.
constexpr std::int64_t nanosFromSeconds(double seconds) {
    return static_cast<std::int64_t>(seconds * 1e9 + (seconds < 0 ? -0.5 : 0.5));
}

// Seconds from b to a, computed from the exact integer difference.
constexpr double operator-(Instant a, Instant b) {
    return static_cast<double>(a.nanos - b.nanos) / 1e9;
}

// The instant `seconds` after t (before it when negative).
constexpr Instant operator+(Instant t, double seconds) {
    return Instant{t.nanos + nanosFromSeconds(seconds)};
}

constexpr Instant instantFromUnixSeconds(std::int64_t seconds) {
    return Instant{seconds * 1'000'000'000};
}

}  // namespace zibble
