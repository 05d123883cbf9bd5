#pragma once

#include <memory>

#include "hosting/host.h"
#include "sim/sim_platform.h"
#include "sim/timeline.h"

namespace zibble {
class ZibbleBot;
}

namespace zibble::sim {

// The Zibble Bot on the simulated platform, every clip it starts reported to the timeline.
class ZibbleSide {
  public:
    // Loads the clip library from the platform's resources folder.
    ZibbleSide(SimPlatform& platform, Timeline& timeline);
    ~ZibbleSide();
    ZibbleSide(const ZibbleSide&) = delete;
    ZibbleSide& operator=(const ZibbleSide&) = delete;

    // Its start and its button, for the host.
    HostedCharacter hosted();

  private:
    std::unique_ptr<ZibbleBot> bot_;
};

}  // namespace zibble::sim
