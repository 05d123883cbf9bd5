#include "util/local_time.h"

#include <ctime>

namespace zibble {
namespace {

constexpr std::int64_t nanosPerSecond = 1'000'000'000;

// Whole seconds of t, rounded toward the past.
std::time_t floorSeconds(Instant t) {
    std::int64_t seconds = t.nanos / nanosPerSecond;
    if (t.nanos % nanosPerSecond < 0) --seconds;
    return static_cast<std::time_t>(seconds);
}

std::tm tmFromFields(const LocalDateTime& fields) {
    std::tm tm{};
    tm.tm_year = fields.year - 1900;
    tm.tm_mon = fields.month - 1;
    tm.tm_mday = fields.day;
    tm.tm_hour = fields.hour;
    tm.tm_min = fields.minute;
    tm.tm_sec = fields.second;
    tm.tm_isdst = -1;
    return tm;
}

bool sameWallTime(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

}  // namespace

LocalDateTime localDateTime(Instant t) {
    const std::time_t seconds = floorSeconds(t);
    std::tm tm{};
    if (!localtime_r(&seconds, &tm)) return LocalDateTime{};
    return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                         tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

std::optional<Instant> instantFromLocal(const LocalDateTime& fields) {
    // Roll the fields over first on a zone without gaps (UTC), so that day 32 of January is February 1,
    // then check that the local zone has that wall time at all.
    std::tm wanted = tmFromFields(fields);
    wanted.tm_wday = -1;  // set on success; -1 is also a valid result time
    const std::time_t asUtc = timegm(&wanted);
    if (wanted.tm_wday == -1) return std::nullopt;
    std::tm normalized{};
    if (!gmtime_r(&asUtc, &normalized)) return std::nullopt;

    std::tm local = normalized;
    local.tm_isdst = -1;
    local.tm_wday = -1;
    const std::time_t seconds = mktime(&local);
    if (local.tm_wday == -1) return std::nullopt;
    std::tm check{};
    if (!localtime_r(&seconds, &check) || !sameWallTime(check, normalized)) return std::nullopt;
    return Instant{static_cast<std::int64_t>(seconds) * nanosPerSecond};
}

}  // namespace zibble
