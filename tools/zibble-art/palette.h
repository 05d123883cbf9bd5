#pragma once

#include <optional>

#include "util/pixels.h"

namespace zibble::art {

// The bot's few colours. Sprites name them by letter; '.' (and any unlisted letter) leaves a pixel as it is.
struct PaletteEntry {
    char letter;
    Rgba colour;
};

inline constexpr PaletteEntry palette[] = {
    {'K', {26, 30, 48, 255}},     // outline, dark navy
    {'W', {222, 230, 242, 255}},  // body, light steel
    {'S', {148, 162, 190, 255}},  // body shade
    {'M', {104, 114, 140, 255}},  // dark metal: feet, ears, tools
    {'F', {32, 44, 72, 255}},     // face screen
    {'E', {92, 236, 226, 255}},   // screen light, cyan
    {'e', {40, 124, 132, 255}},   // dim screen light
    {'A', {255, 190, 56, 255}},   // antenna bulb, amber
    {'a', {120, 92, 56, 255}},    // antenna bulb, off
    {'R', {238, 68, 72, 255}},    // red
    {'G', {96, 222, 112, 255}},   // green
    {'Y', {255, 222, 80, 255}},   // yellow
    {'Z', {246, 250, 255, 255}},  // white
    {'P', {255, 128, 172, 255}},  // pink
    {'B', {84, 150, 255, 255}},   // blue
};

constexpr std::optional<Rgba> colourOf(char letter) {
    for (const PaletteEntry& entry : palette)
        if (entry.letter == letter) return entry.colour;
    return std::nullopt;
}

}  // namespace zibble::art
