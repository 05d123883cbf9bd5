/*
 * Draws one frame into a frameSide-square pixel buffer. Every drawing call ends in the Rgba put,
 * which silently drops pixels outside the frame, so fill and stamp may run past any edge. Letter
 * puts go through colourOf and draw nothing for a letter it yields no colour for.
 */
#include "canvas.h"

#include "palette.h"

namespace zibble::art {

void Canvas::put(int x, int y, Rgba colour) {
    if (x < 0 || y < 0 || x >= frameSide || y >= frameSide) return;
    pixels_.at(x, y) = colour;
}

void Canvas::put(int x, int y, char letter) {
    if (const auto colour = colourOf(letter)) put(x, y, *colour);
}

void Canvas::fill(int x, int y, int width, int height, char letter) {
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            put(column, row, letter);
}

void Canvas::stamp(Sprite sprite, int x, int y, bool mirrored) {
    const int width = spriteWidth(sprite);
    for (int row = 0; row < static_cast<int>(sprite.size()); ++row) {
        const std::string_view line = sprite[static_cast<std::size_t>(row)];
        for (int column = 0; column < static_cast<int>(line.size()); ++column) {
            // Mirroring flips against the widest row: with width 5, column 0 lands at 4 and column
            // 4 at 0.
            const int drawnColumn = mirrored ? width - 1 - column : column;
            put(x + drawnColumn, y + row, line[static_cast<std::size_t>(column)]);
        }
    }
}

int spriteWidth(Sprite sprite) {
    int width = 0;
    for (const std::string_view line : sprite)
        if (static_cast<int>(line.size()) > width) width = static_cast<int>(line.size());
    return width;
}

}  // namespace zibble::art
