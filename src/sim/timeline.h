#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "figure/pose.h"
#include "hosting/log.h"
#include "platform/clock.h"
#include "platform/instant.h"

namespace zibble::sim {

// What the characters show, one line per event on an output stream, stamped with the virtual seconds since
// the start of the run. Lines come in the order they happen, which is virtual-time order.
class Timeline {
  public:
    Timeline(std::FILE* out, const Clock& clock, Instant start);

    // "T zibble play NAME dur=D interruptible=yes|no"
    void zibblePlay(std::string_view name, double seconds, bool interruptible);
    // "T mornix play NAME dur=D interruptible=yes|no look=LOOK"
    void mornixPlay(std::string_view name, double seconds, bool interruptible, const Look& look);
    // "T zibble log MESSAGE" or "T mornix log MESSAGE"
    void log(LogKind kind, std::string_view message);

  private:
    void line(const std::string& text);

    std::FILE* out_;
    const Clock& clock_;
    Instant start_;
};

// Seconds with three decimals, from whole nanoseconds (rounded to the nearest millisecond, halves up).
std::string formatMillis(std::int64_t nanos);
// "plain", or the parts of the look joined by commas: party or nightcap, headphones, red1 to red3.
std::string formatLook(const Look& look);

}  // namespace zibble::sim
