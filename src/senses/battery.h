#pragma once

#include <optional>

#include "platform/power.h"

namespace zibble {

// The charge in percent (rounded down) of the first power source that reports a current capacity and a
// maximum capacity of at least 1; none when no source does.
std::optional<int> batteryPercent(Power& power);

// How red the figure turns: 0 above 20 %, 1 from 16 to 20 %, 2 from 11 to 15 %, 3 at 10 % and below.
int rednessForBattery(int percentage);

}  // namespace zibble
