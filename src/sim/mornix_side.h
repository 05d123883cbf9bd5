#pragma once

#include "hosting/host.h"
#include "sim/sim_platform.h"
#include "sim/timeline.h"

namespace zibble::sim {

// Creates the Mornix guy's one controller on the simulated platform, every sequence his player starts
// reported to the timeline, and hands the host his start and his button. Both must outlive him (he lives
// until the process ends).
HostedCharacter installSimulatedMornixGuy(SimPlatform& platform, Timeline& timeline);

}  // namespace zibble::sim
