/*
 * Turns usage-limit data into slow, stop and reset announcements. checkLimits first announces
 * resets whose recorded time has passed, then reads the desktop plan usage history through
 * checkDesktopUsage, then the limits file. Both pass each usage figure to announceLevel, which
 * keys shown levels by window so that each level is announced once per window.
 * limitResetTimeFromText reads a reset time out of free text, trying an epoch value, then a
 * relative "resets in", then a clock time.
 */
#include "senses/limits.h"

#include <re2/re2.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "util/files.h"
#include "util/folders.h"

namespace zibble {

namespace {

using Json = nlohmann::json;

constexpr int slowLevel = 90;
// Levels are the thresholds themselves: 90 means slow and 99 means stop.
constexpr int stopLevel = 99;
// A drop of more than this many points in the plan usage history means the window was reset.
constexpr double desktopResetDrop = 5.0;
// 2^63: reset times from here on have no 64-bit key.
constexpr double firstUnkeyableSeconds = 9223372036854775808.0;

std::optional<Json> readJson(const std::filesystem::path& path) {
    std::optional<std::string> bytes = readRegularFile(path);
    if (!bytes) return std::nullopt;
    // Parsing without exceptions yields a discarded value for bad JSON, which is reported as none.
    Json json = Json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

bool isObjectOfNumbers(const Json& json) {
    if (!json.is_object()) return false;
    for (const auto& [name, value] : json.items())
        if (!value.is_number()) return false;
    return true;
}

std::optional<double> numberMember(const Json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end() || !found->is_number()) return std::nullopt;
    return found->get<double>();
}

// Records the level of `used` under key and announces it, unless that level (or a higher one) was shown.
void announceLevel(const std::string& key, double used, LimitTracking& tracking,
                   const LimitAnnouncer& announce) {
    const int level = limitLevel(used);
    auto shown = tracking.shownLimitLevel.find(key);
    // With a recorded level, only a higher level is announced; without one, any level above 0 is.
    // Usage of 92 and then 95 announces slow once, and 99.5 afterwards announces stop.
    if (shown != tracking.shownLimitLevel.end() ? shown->second >= level : level == 0) return;
    tracking.shownLimitLevel[key] = level;
    announce(used >= 99.0 ? LimitAnnouncement::stop : LimitAnnouncement::slow);
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Rejects sequences longer than needed, code points beyond U+10FFFF and UTF-16 surrogates:
        // C0 80 decodes to 0 in two bytes and is refused.
        const bool overlong = (length == 2 && point < 0x80) || (length == 3 && point < 0x800) ||
                              (length == 4 && point < 0x10000);
        if (overlong || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// A run of decimal digits as an integer; none when empty or too large for 64 bits.
std::optional<std::int64_t> decimal(std::string_view digits) {
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

double secondsSince1970(Instant t) {
    return static_cast<double>(t.nanos) / 1e9;
}

RE2::Options caseInsensitiveOptions() {
    RE2::Options options;
    options.set_case_sensitive(false);
    options.set_log_errors(false);
    return options;
}

// A pattern that fails to build never matches: RE2 reports no match for it.
const RE2& resetsAtRegex() {
    // Matches resets_at or resetsat, optionally followed by an escaped quote as in JSON inside a
    // string, then a colon and ten digits; a longer digit run yields its first ten digits.
    static const RE2 regex(R"(resets_?at\\?"?\s*:\s*(\d{10}))", caseInsensitiveOptions());
    return regex;
}
const RE2& resetsInRegex() {
    // Both parts are optional: "resets in 2h 30m" captures 2 and 30, and a bare "resets in"
    // matches with both captures empty.
    static const RE2 regex(R"(resets?\s+in\s+(?:(\d+)\s*h)?\s*(?:(\d+)\s*m)?)", caseInsensitiveOptions());
    return regex;
}
const RE2& resetsClockRegex() {
    // Catches "resets 3pm" or "reset at 11:30 a.m.", capturing the hour, the minutes and the a or
    // p.
    static const RE2 regex(R"(resets?\s+(?:at\s+)?(\d{1,2})(?::(\d{2}))?\s*([ap])\.?m)",
                           caseInsensitiveOptions());
    return regex;
}

std::optional<double> nextClockTime(int hour12, std::string_view minutes, bool pm, const Clock& clock) {
    const Instant now = clock.now();
    LocalDateTime fields = clock.local(now);
    // Converts to 24-hour time: 12am gives 0, 12pm gives 12, and 3pm gives 15.
    fields.hour = hour12 % 12 + (pm ? 12 : 0);
    fields.minute = 0;
    if (!minutes.empty()) {
        std::optional<std::int64_t> minute = decimal(minutes);
        if (!minute) return std::nullopt;
        fields.minute = static_cast<int>(*minute);
    }
    fields.second = 0;
    std::optional<Instant> date = clock.fromLocal(fields);
    if (!date) return std::nullopt;
    // A time not after now means the next day: at 16:00, "resets 3pm" gives 15:00 tomorrow.
    if (*date <= now) {
        LocalDateTime tomorrow = fields;
        tomorrow.day += 1;
        // The same clock time a calendar day later; a day without that time (a daylight-saving gap) takes
        // the instant 24 hours later.
        date = clock.fromLocal(tomorrow).value_or(*date + 86400.0);
    }
    return secondsSince1970(*date);
}

}  // namespace

LimitFiles limitFilesIn(const Folders& folders) {
    const std::filesystem::path mornixFolder = folders.home / ".mornix";
    return LimitFiles{mornixFolder / "touchbar-limits.json",
                      folders.mornixAppData / "plan-usage-history.json",
                      mornixFolder / "touchbar-limit-hit.json"};
}

int limitLevel(double usedPercent) {
    if (usedPercent >= 99.0) return stopLevel;
    if (usedPercent >= 90.0) return slowLevel;
    return 0;
}

void checkLimits(const LimitFiles& files, double nowSeconds, LimitTracking tracking,
                 const LimitAnnouncer& announce) {
    // Looping over a copy lets entries be erased from the tracked map without invalidating the
    // loop.
    const std::map<std::string, double> resets = tracking.upcomingResets;
    for (const auto& [key, time] : resets) {
        // Each passed reset is announced once and then removed.
        if (nowSeconds >= time) {
            tracking.upcomingResets.erase(key);
            announce(LimitAnnouncement::reset);
        }
    }

    // Runs before the limits file is read, so a missing limits file does not stop it.
    checkDesktopUsage(files.usageHistory, tracking, announce);

    std::optional<Json> limits = readJson(files.limits);
    if (!limits || !limits->is_object()) return;
    // All or nothing: one entry that is not an object of numbers rejects the whole file.
    for (const auto& [name, members] : limits->items())
        if (!isObjectOfNumbers(members)) return;

    for (const auto& [name, members] : limits->items()) {
        std::optional<double> used = numberMember(members, "used");
        std::optional<double> resetsAt = numberMember(members, "resets_at");
        // Entries lacking used or resets_at are skipped, and so are windows that have already
        // reset.
        if (!used || !resetsAt) continue;
        if (!(*resetsAt > nowSeconds)) continue;
        // Casting 2^63 or more to int64 for the key would be out of range, so such times are
        // skipped.
        if (*resetsAt >= firstUnkeyableSeconds) continue;
        tracking.upcomingResets[name] = *resetsAt;
        // The key ties the level to one window, for example "x@1234567890"; a new reset time
        // starts with no level shown.
        const std::string key = name + "@" + std::to_string(static_cast<std::int64_t>(*resetsAt));
        announceLevel(key, *used, tracking, announce);
    }
}

void checkDesktopUsage(const std::filesystem::path& usageHistory, LimitTracking tracking,
                       const LimitAnnouncer& announce) {
    std::optional<Json> history = readJson(usageHistory);
    if (!history || !history->is_object()) return;
    auto samples = history->find("samples");
    if (samples == history->end() || !samples->is_array() || samples->empty()) return;
    // A single non-object sample rejects the whole history.
    for (const Json& sample : *samples)
        if (!sample.is_object()) return;

    const Json* newest = &samples->front();
    // A missing time counts as 0; only a strictly later time replaces the newest, so of equal
    // times the first sample is kept.
    double newestTime = numberMember(*newest, "t").value_or(0.0);
    for (const Json& sample : *samples) {
        const double time = numberMember(sample, "t").value_or(0.0);
        if (time > newestTime) {
            newest = &sample;
            newestTime = time;
        }
    }

    auto usage = newest->find("u");
    if (usage == newest->end() || !isObjectOfNumbers(*usage)) return;
    for (const auto& [name, value] : usage->items()) {
        const double used = value.get<double>();
        const std::string key = name + "@desktop";
        auto last = tracking.lastDesktopUsage.find(name);
        // A fall of more than 5 points counts as a reset: from 80, a reading of 74 resets and 75
        // does not. The cleared level lets 90 and 99 be shown again. The first reading for a name
        // never resets.
        if (last != tracking.lastDesktopUsage.end() && used < last->second - desktopResetDrop) {
            announce(LimitAnnouncement::reset);
            tracking.shownLimitLevel.erase(key);
        }
        tracking.lastDesktopUsage[name] = used;
        announceLevel(key, used, tracking, announce);
    }
}

std::optional<double> limitResetTimeFromText(std::string_view text, const Clock& clock) {
    re2::StringPiece digits;
    // An explicit reset time wins over the other two forms.
    if (RE2::PartialMatch(text, resetsAtRegex(), &digits)) {
        if (std::optional<std::int64_t> seconds = decimal(digits)) return static_cast<double>(*seconds);
    }

    re2::StringPiece hours, minutes;
    // A match with neither hours nor minutes falls through to the clock form.
    if (RE2::PartialMatch(text, resetsInRegex(), &hours, &minutes) && !(hours.empty() && minutes.empty())) {
        double time = secondsSince1970(clock.now());
        // "resets in 2h 15m" gives now plus 8100 seconds.
        if (std::optional<std::int64_t> h = decimal(hours)) time += static_cast<double>(*h) * 3600.0;
        if (std::optional<std::int64_t> m = decimal(minutes)) time += static_cast<double>(*m) * 60.0;
        return time;
    }

    re2::StringPiece hour, minute, half;
    if (RE2::PartialMatch(text, resetsClockRegex(), &hour, &minute, &half)) {
        std::optional<std::int64_t> hour12 = decimal(hour);
        if (!hour12) return std::nullopt;
        const bool pm = half == "p" || half == "P";
        return nextClockTime(static_cast<int>(*hour12), minute, pm, clock);
    }
    return std::nullopt;
}

std::optional<double> readLimitResetTime(const std::filesystem::path& limitHit, const Clock& clock) {
    std::optional<std::string> text = readRegularFile(limitHit);
    if (!text || !isValidUtf8(*text)) return std::nullopt;
    return limitResetTimeFromText(*text, clock);
}

}  // namespace zibble
