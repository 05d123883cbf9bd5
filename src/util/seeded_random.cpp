#include "util/seeded_random.h"

#include <chrono>

namespace zibble {

SeededRandom::SeededRandom(std::uint64_t seed) : engine_(seed) {}

int SeededRandom::uniformInt(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine_);
}

double SeededRandom::uniformReal(double lo, double hi) {
    if (!(hi > lo)) return lo;
    const double value = std::uniform_real_distribution<double>(lo, hi)(engine_);
    // The distribution may round up to hi itself; the range is half-open.
    return value < hi ? value : lo;
}

std::uint64_t freshSeed() {
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device() ^ ticks;
    } catch (...) {
        return ticks;  // no entropy source: the time alone still varies between runs
    }
}

}  // namespace zibble
