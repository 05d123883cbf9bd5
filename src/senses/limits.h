#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zibble {

struct Folders;

// The three files that report the assistant's usage windows. Written by outside tools and the Mornix desktop
// app; only ever read here.
struct LimitFiles {
    std::filesystem::path limits;        // ~/.mornix/touchbar-limits.json
    std::filesystem::path usageHistory;  // <Mornix app data>/plan-usage-history.json
    std::filesystem::path limitHit;      // ~/.mornix/touchbar-limit-hit.json (free text)
};

// The files' places under the user's folders.
LimitFiles limitFilesIn(const Folders& folders);

// What the usage files make the figure announce.
enum class LimitAnnouncement { slow, stop, reset };

// The controller's memory of the usage windows (fields it owns; the checks below update them).
struct LimitTracking {
    // Window name (or "limit") to its reset time in seconds since 1970.
    std::map<std::string, double>& upcomingResets;
    // Window key to the highest level announced for it: 90 or 99.
    std::map<std::string, int>& shownLimitLevel;
    // Window name to the used percentage last read from the plan usage history.
    std::map<std::string, double>& lastDesktopUsage;
};

using LimitAnnouncer = std::function<void(LimitAnnouncement)>;

// 99 from 99.0 up, 90 from 90.0 up, else 0.
int limitLevel(double usedPercent);

// One check of the usage files at nowSeconds (seconds since 1970): announces "reset" for every tracked reset
// time that has come, then reads the plan usage history (checkDesktopUsage), then the limits file, announcing
// "slow" or "stop" when a window's level rises. An unreadable or malformed file is skipped silently and the
// maps keep their contents. A window whose reset time does not fit 64-bit seconds is skipped.
void checkLimits(const LimitFiles& files, double nowSeconds, LimitTracking tracking,
                 const LimitAnnouncer& announce);

// The plan usage history part of checkLimits: the newest sample's windows, keyed "<name>@desktop"; a drop of
// more than 5 points announces "reset" and lets the window be announced again.
void checkDesktopUsage(const std::filesystem::path& usageHistory, LimitTracking tracking,
                       const LimitAnnouncer& announce);

// The reset time, in seconds since 1970, that the limit-hit text names; none when it names none. The text is
// matched case-insensitively against, in order: a "resets_at" member with ten digits, "resets in <h>h <m>m"
// (from now), and "resets [at] <h>[:<mm>] am|pm" (the next such local clock time after now).
std::optional<double> limitResetTimeFromText(std::string_view text, const Clock& clock);

// limitResetTimeFromText of the limit-hit file; none when it cannot be read as UTF-8 text.
std::optional<double> readLimitResetTime(const std::filesystem::path& limitHit, const Clock& clock);

}  // namespace zibble
