#pragma once

#include <span>
#include <string_view>

#include "util/pixels.h"

namespace zibble::art {

// Every frame is this many pixels square: one pixel per point of the bot's button.
inline constexpr int frameSide = 22;

// A sprite: rows of palette letters, all the same length.
using Sprite = std::span<const std::string_view>;

// One frame being drawn. Everything is clipped to the frame, so parts may hang over its edges.
class Canvas {
  public:
    Canvas() : pixels_(frameSide, frameSide) {}

    void put(int x, int y, Rgba colour);
    void put(int x, int y, char letter);
    void fill(int x, int y, int width, int height, char letter);
    // Draws sprite with its top-left corner at (x, y); mirrored flips it left to right.
    void stamp(Sprite sprite, int x, int y, bool mirrored = false);

    const PixelBuffer& pixels() const { return pixels_; }

  private:
    PixelBuffer pixels_;
};

int spriteWidth(Sprite sprite);

}  // namespace zibble::art
