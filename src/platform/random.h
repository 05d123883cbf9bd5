#pragma once

namespace zibble {

// The source of every random choice of both characters; seedable, so runs can be repeated.
class Random {
  public:
    virtual ~Random() = default;
    // A uniformly chosen integer in lo … hi, both included; lo when hi < lo.
    virtual int uniformInt(int lo, int hi) = 0;
    // A uniformly chosen real in [lo, hi); lo when hi <= lo.
    virtual double uniformReal(double lo, double hi) = 0;
};

}  // namespace zibble
