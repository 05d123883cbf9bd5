#pragma once

#include <filesystem>
#include <vector>

#include "platform/power.h"

namespace zibble {

// The machine's batteries as the kernel lists them under /sys/class/power_supply: every supply of type
// "Battery", in name order, except the batteries of devices such as a wireless mouse (scope "Device").
// Capacities are energy_now and energy_full, else charge_now and charge_full (both in micro-units), else the
// capacity in percent out of 100. A battery with none of them is listed without capacities.
class SysfsPower final : public Power {
  public:
    explicit SysfsPower(std::filesystem::path root = "/sys/class/power_supply");
    std::vector<PowerSource> powerSources() override;

  private:
    std::filesystem::path root_;
};

}  // namespace zibble
