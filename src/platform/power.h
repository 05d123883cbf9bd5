#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zibble {

// One power source (a battery, a UPS) as the system describes it; a capacity it does not report is none.
struct PowerSource {
    std::optional<std::int64_t> currentCapacity;
    std::optional<std::int64_t> maxCapacity;

    friend bool operator==(const PowerSource&, const PowerSource&) = default;
};

// The machine's power sources.
class Power {
  public:
    virtual ~Power() = default;
    // Every power source, in the system's order; empty when there are none or they cannot be read. A source
    // whose description cannot be read is listed with no capacities.
    virtual std::vector<PowerSource> powerSources() = 0;
};

}  // namespace zibble
