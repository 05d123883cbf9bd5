#pragma once

#include <optional>
#include <string>
#include <vector>

#include "figure/palette.h"
#include "util/image.h"

// Pictures as rows of letters, so that a test can lay out the pixels it expects.

namespace zibble::testing {

// The letter of a pixel: "." transparent, the palette letter of an opaque palette colour (white as "I"),
// a lower-case letter for the renderers' further colours, "?" for anything else (a blend, half alpha).
inline char letterOf(Rgba p) {
    if (p.a == 0) return '.';
    for (char letter : std::string_view("XSLIPRCDGHMYVNB"))
        if (paletteColor(letter)->toRgba() == p) return letter;
    using namespace palette;
    const std::pair<Color, char> further[] = {{alertRed, 'r'}, {amber, 'a'},     {green, 'g'},
                                              {tan, 't'},      {glowRed, 'o'},   {flameOrange, 'f'},
                                              {black, 'k'},    {systemPink, 'p'}};
    for (auto [colour, letter] : further)
        if (colour.toRgba() == p) return letter;
    return '?';
}

// The image at one pixel per 1.25-point cell: 23 rows of 34 letters.
inline std::vector<std::string> cellsOf(const Image& image) {
    const PixelBuffer pixels = rasterize(image, 34, 23);
    std::vector<std::string> rows;
    for (int y = 0; y < pixels.height(); ++y) {
        std::string row;
        for (int x = 0; x < pixels.width(); ++x)
            row += letterOf(pixels.at(x, y));
        rows.push_back(row);
    }
    return rows;
}

// Rows from..to (inclusive) of a picture, for a focused expectation.
inline std::vector<std::string> rowsOf(const std::vector<std::string>& picture, std::size_t from,
                                       std::size_t to) {
    return {picture.begin() + static_cast<std::ptrdiff_t>(from),
            picture.begin() + static_cast<std::ptrdiff_t>(to) + 1};
}

// A point of the canvas sampled from a rasterization at `scale` pixels a point.
inline Rgba sample(const PixelBuffer& pixels, double scale, double x, double y) {
    return pixels.at(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

}  // namespace zibble::testing
