#pragma once

#include <cstdint>
#include <deque>

#include "platform/random.h"
#include "util/seeded_random.h"

namespace zibble {

// A random source whose answers a test scripts: queued values are returned first, in order and as given
// (not clamped to the asked range); when a queue is empty the answer comes from a seeded generator.
class ScriptedRandom : public Random {
  public:
    explicit ScriptedRandom(std::uint64_t seed = 1) : fallback_(seed) {}

    int uniformInt(int lo, int hi) override {
        if (ints.empty()) return fallback_.uniformInt(lo, hi);
        const int value = ints.front();
        ints.pop_front();
        return value;
    }
    double uniformReal(double lo, double hi) override {
        if (reals.empty()) return fallback_.uniformReal(lo, hi);
        const double value = reals.front();
        reals.pop_front();
        return value;
    }

    std::deque<int> ints;
    std::deque<double> reals;

  private:
    SeededRandom fallback_;
};

}  // namespace zibble
