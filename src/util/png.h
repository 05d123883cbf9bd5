#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "util/pixels.h"

namespace zibble {

// Pictures larger than this on either side are refused before anything is allocated for them.
inline constexpr int maxPngSide = 16384;
// Decoded pictures hold at most this many pixels (64 MB), so a small file cannot claim a huge picture.
inline constexpr std::uint64_t maxPngPixels = std::uint64_t{1} << 24;

// Decodes a PNG of any colour type to RGBA; none when the data is not a complete, valid PNG or claims a side
// over maxPngSide or more than maxPngPixels in all.
std::optional<PixelBuffer> decodePng(std::span<const std::uint8_t> data);

// Reads and decodes a PNG file; none unless path is a regular file that decodes.
std::optional<PixelBuffer> readPngFile(const std::filesystem::path& path);

// Encodes RGBA pixels as PNG with no extra chunks; the same pixels always give the same bytes. Empty on
// failure (an empty buffer, a side over maxPngSide).
std::vector<std::uint8_t> encodePng(const PixelBuffer& pixels);

}  // namespace zibble
