#pragma once

#include <cstdint>
#include <random>

#include "platform/random.h"

namespace zibble {

// The random source of both characters: a 64-bit Mersenne Twister, so a seed repeats a run exactly.
class SeededRandom : public Random {
  public:
    explicit SeededRandom(std::uint64_t seed);
    int uniformInt(int lo, int hi) override;
    double uniformReal(double lo, double hi) override;

  private:
    std::mt19937_64 engine_;
};

// A seed that differs from run to run, for the companion itself.
std::uint64_t freshSeed();

}  // namespace zibble
