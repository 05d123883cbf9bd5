#pragma once

#include <vector>

#include "platform/power.h"

namespace zibble {

// Power sources that a test sets; calls counts the readings.
class FakePower : public Power {
  public:
    std::vector<PowerSource> powerSources() override {
        ++calls;
        return sources;
    }
    std::vector<PowerSource> sources;
    int calls = 0;
};

}  // namespace zibble
