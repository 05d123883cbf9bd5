#pragma once

#include <string_view>

#include "util/pixels.h"

namespace zibble::sheet {

// Width in pixels of text drawn by drawLabel at `dot` pixels per font cell.
int labelWidth(std::string_view text, int dot);
// Height in pixels of a line of labels.
int labelHeight(int dot);

// Writes text in a small 3 × 5 capital font (letters, digits, "-" and " "; others show as a box), top-left
// at (x, y), clipped to the buffer.
void drawLabel(PixelBuffer& target, std::string_view text, int x, int y, int dot, Rgba colour);

}  // namespace zibble::sheet
