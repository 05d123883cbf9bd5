#pragma once

#include <cstddef>
#include <optional>

#include "figure/pose.h"
#include "util/image.h"

// The look overlay: dresses a finished picture of the figure with a red flush, headphones and a hat, finding
// the head in the picture by its colours.

namespace zibble {

// The look cache is emptied when a request finds more entries than this in it.
inline constexpr std::size_t lookCacheLimit = 3000;

// The head of the lying figure, which cannot be found by colour.
inline constexpr Head lyingFigureHead{
    .row = 12, .start = 18, .length = 8, .sideOn = true, .hatBase = 12, .wearingSomething = false};

// The image dressed in the look. The neutral look returns the image itself; otherwise the result is cached
// per image identity and look, so the same request returns the identical image object while its entry lives.
// A picture without a head gets only the red flush.
ImageRef applyLook(const ImageRef& image, const Look& look);

// Where the picture's head is, from its colours at one pixel per fine-grid cell; none when no row holds a
// run of 8 body-coloured cells.
std::optional<Head> findHead(const Image& image);

// The picture with its body colours flushed red by redness / 3, as an image of 85 × 57 pixels stretched over
// the canvas. Its pixels are made whenever it is drawn.
ImageRef reddened(const ImageRef& image, int redness);

// Registers the head of a picture whose head cannot be found by colour; kept for the life of the process.
void registerKnownHead(const ImageRef& image, const Head& head);

// Entries in the look cache (one per distinct image asked about since it was last emptied).
std::size_t lookCacheSize();

}  // namespace zibble
