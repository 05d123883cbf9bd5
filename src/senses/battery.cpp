#include "senses/battery.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zibble {

std::optional<int> batteryPercent(Power& power) {
    for (const PowerSource& source : power.powerSources()) {
        if (!source.currentCapacity || !source.maxCapacity || *source.maxCapacity < 1) continue;
        const std::int64_t current = *source.currentCapacity;
        // Capacities come in micro-units; a value too large to scale is not a reading.
        if (current > std::numeric_limits<std::int64_t>::max() / 100 ||
            current < std::numeric_limits<std::int64_t>::min() / 100)
            continue;
        const std::int64_t percent = current * 100 / *source.maxCapacity;
        if (percent > std::numeric_limits<int>::max() || percent < std::numeric_limits<int>::min()) continue;
        return static_cast<int>(percent);
    }
    return std::nullopt;
}

int rednessForBattery(int percentage) {
    if (percentage > 20) return 0;
    // Widened so that a very negative reading cannot overflow.
    const std::int64_t steps = (20 - std::int64_t{percentage}) / 5;
    return static_cast<int>(std::min<std::int64_t>(steps, 2)) + 1;
}

}  // namespace zibble
