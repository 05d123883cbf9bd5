#pragma once

#include <optional>

#include "util/pixels.h"

// The figure's colours (sRGB, alpha 1): the letter palette of character grids and sprites, and the further
// colours the renderers use by name.

namespace zibble {

namespace palette {

constexpr Color grey(double level) {
    return Color{level, level, level, 1};
}

// Letter colours.
inline constexpr Color bodyOrange{217 / 255.0, 119 / 255.0, 87 / 255.0, 1};  // X
inline constexpr Color bodyShade{180 / 255.0, 96 / 255.0, 68 / 255.0, 1};    // S
inline constexpr Color lightGrey = grey(0.8);                                // L
inline constexpr Color white = grey(0.92);                                   // I and W
inline constexpr Color cream{1.0, 0.93, 0.7, 1};                             // P
inline constexpr Color red{0.86, 0.16, 0.16, 1};                             // R
inline constexpr Color periwinkle{0.42, 0.46, 0.84, 1};                      // C
inline constexpr Color navy{0.27, 0.3, 0.6, 1};                              // D
inline constexpr Color midGrey = grey(0.55);                                 // G
inline constexpr Color darkGrey = grey(0.28);                                // H
inline constexpr Color pink{0.93, 0.3, 0.62, 1};                             // M
inline constexpr Color yellow{1.0, 0.8, 0.1, 1};                             // Y
inline constexpr Color blue{0.22, 0.52, 0.95, 1};                            // V
inline constexpr Color indigo{0.24, 0.3, 0.72, 1};                           // N
inline constexpr Color brown{0.55, 0.33, 0.18, 1};                           // B

// Further colours.
inline constexpr Color alertRed{0.88, 0.12, 0.14, 1};   // stop sign, unlit button cap, low battery
inline constexpr Color amber{1.0, 0.72, 0.05, 1};       // slow sign
inline constexpr Color green{0.35, 0.86, 0.4, 1};       // full battery, confetti
inline constexpr Color tan{0.75, 0.55, 0.32, 1};        // box lid and tape
inline constexpr Color glowRed{1.0, 0.4, 0.35, 1};      // lit button cap
inline constexpr Color flameOrange{1.0, 0.5, 0.1, 1};   // candle flame core
inline constexpr Color flushRed{0.9, 0.13, 0.13, 1};    // red flush target of body orange
inline constexpr Color flushDark{0.62, 0.08, 0.08, 1};  // red flush target of body shade
inline constexpr Color systemPink{1.0, 0.18, 0.33, 1};  // confetti
inline constexpr Color black{0, 0, 0, 1};               // "SLOW" lettering

}  // namespace palette

// The colour of a grid or sprite letter; none for "." , "E" and every letter not in the palette.
constexpr std::optional<Color> paletteColor(char letter) {
    using namespace palette;
    switch (letter) {
        case 'X':
            return bodyOrange;
        case 'S':
            return bodyShade;
        case 'L':
            return lightGrey;
        case 'I':
            return white;
        case 'P':
            return cream;
        case 'R':
            return red;
        case 'W':
            return white;
        case 'C':
            return periwinkle;
        case 'D':
            return navy;
        case 'G':
            return midGrey;
        case 'H':
            return darkGrey;
        case 'M':
            return pink;
        case 'Y':
            return yellow;
        case 'V':
            return blue;
        case 'N':
            return indigo;
        case 'B':
            return brown;
        default:
            return std::nullopt;
    }
}

}  // namespace zibble
