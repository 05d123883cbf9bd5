/*
 * Turns what the characters do into text lines and writes each one straight to the output stream.
 * Every public call builds one line's text and hands it to line, which prefixes the virtual time
 * since the run's start, read from the shared clock when the line is written. Clip durations
 * arrive as seconds and go through the same millisecond formatting as the stamps, so both show
 * three decimals.
 */
#include "sim/timeline.h"

#include <cmath>
#include <string>

namespace zibble::sim {

namespace {

const char* yesNo(bool flag) {
    return flag ? "yes" : "no";
}

std::string formatSeconds(double seconds) {
    return formatMillis(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
}

}  // namespace

std::string formatMillis(std::int64_t nanos) {
    const bool negative = nanos < 0;
    // Rounds the magnitude and then puts the sign back, so halves go away from zero on both sides:
    // 1'234'500'000 ns gives 1235 ms and "1.235", and -1'500'000 ns gives 2 ms and "-0.002".
    const std::int64_t millis = ((negative ? -nanos : nanos) + 500'000) / 1'000'000;
    std::string fraction = std::to_string(millis % 1000);
    // Pads the remainder to three digits: 1007 ms has remainder 7, which becomes "007", so the
    // result is "1.007".
    fraction.insert(0, 3 - fraction.size(), '0');
    return (negative ? "-" : "") + std::to_string(millis / 1000) + "." + fraction;
}

std::string formatLook(const Look& look) {
    std::string parts;
    const auto add = [&parts](std::string_view part) {
        if (!parts.empty()) parts += ',';
        parts += part;
    };
    // Parts always come in this order: a nightcap with headphones and redness 2 gives
    // "nightcap,headphones,red2".
    if (look.hat == Hat::party) add("party");
    if (look.hat == Hat::nightcap) add("nightcap");
    if (look.headphones) add("headphones");
    if (look.redness > 0) add("red" + std::to_string(look.redness));
    return parts.empty() ? "plain" : parts;
}

Timeline::Timeline(std::FILE* out, const Clock& clock, Instant start)
    : out_(out), clock_(clock), start_(start) {}

void Timeline::zibblePlay(std::string_view name, double seconds, bool interruptible) {
    line("zibble play " + std::string(name) + " dur=" + formatSeconds(seconds) +
         " interruptible=" + yesNo(interruptible));
}

void Timeline::mornixPlay(std::string_view name, double seconds, bool interruptible, const Look& look) {
    line("mornix play " + std::string(name) + " dur=" + formatSeconds(seconds) +
         " interruptible=" + yesNo(interruptible) + " look=" + formatLook(look));
}

void Timeline::log(LogKind kind, std::string_view message) {
    line(std::string(kind == LogKind::zibble ? "zibble" : "mornix") + " log " + std::string(message));
}

void Timeline::line(const std::string& text) {
    const std::string stamped = formatMillis(clock_.now().nanos - start_.nanos) + " " + text + "\n";
    // The outcome of the write is left to the stream's error flag, which runSimulation checks with
    // fflush and ferror once the run ends.
    std::fwrite(stamped.data(), 1, stamped.size(), out_);
}

}  // namespace zibble::sim
