/*
 * Source-over blending of straight-alpha pixels, where coverage scales the source's alpha.
 */
#include "util/pixels.h"

namespace zibble {

Rgba blendOver(Rgba dst, Rgba src, double coverage) {
    const double sa = src.a / 255.0 * coverage;
    if (sa >= 1.0) return src;
    if (sa <= 0.0) return dst;
    const double da = dst.a / 255.0;
    const double outA = sa + da * (1.0 - sa);
    const double keep = da * (1.0 - sa);
    auto mix = [&](std::uint8_t s, std::uint8_t d) {
        // Each channel is weighted by each layer's share of the result alpha. For example, src
        // alpha 0.5 over an opaque dst gives outA 1 and keep 0.5, which is their rounded average.
        return static_cast<std::uint8_t>((s * sa + d * keep) / outA + 0.5);
    };
    return Rgba{mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b),
                static_cast<std::uint8_t>(outA * 255.0 + 0.5)};
}

}  // namespace zibble
