#pragma once

#include <cstddef>
#include <memory>

#include "util/image.h"
#include "util/pixels.h"

// Pixels of images at display size, kept in one small cache with a byte budget: drawing an image again costs
// microseconds, keeping every picture's pixels would cost hundreds of megabytes.

namespace zibble {

// 2 MiB holds about 26 canvases at 4 pixels a point: more than the distinct pictures of any one loop of both
// characters, while a night of animation stays within a few megabytes in all.
inline constexpr std::size_t rasterCacheBudget = 2 * 1024 * 1024;

// The image rasterized at the given pixel size (see rasterize), from the process-wide cache when it is
// there. The least recently used pixels leave first once the budget is passed. Main thread only.
std::shared_ptr<const PixelBuffer> rasterCached(const ImageRef& image, int pixelWidth, int pixelHeight);

// Bytes of pixels the process-wide cache holds.
std::size_t rasterCacheBytes();

}  // namespace zibble
