#include <gtest/gtest.h>

#include <zlib.h>

#include "util/png.h"

namespace zibble {
namespace {

TEST(Png, RoundTripKeepsEveryPixel) {
    PixelBuffer pixels(3, 2);
    pixels.at(0, 0) = {255, 0, 0, 255};
    pixels.at(2, 1) = {1, 2, 3, 4};
    const auto bytes = encodePng(pixels);
    ASSERT_FALSE(bytes.empty());
    const auto decoded = decodePng(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, pixels);
}

TEST(Png, RefusesTruncatedAndForeignData) {
    PixelBuffer pixels(8, 8);
    auto bytes = encodePng(pixels);
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(decodePng(bytes));
    const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(decodePng(text));
    EXPECT_FALSE(decodePng({}));
}

// A valid one-pixel PNG whose header claims another size, as a hostile file would.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    auto bytes = encodePng(PixelBuffer(1, 1));
    auto put = [&bytes](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    };
    put(16, width);  // the header chunk's data follows the 8-byte signature, its length and its type
    put(20, height);
    put(29, static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 17)));
    return bytes;
}

TEST(Png, RefusesPicturesTooLargeBeforeAllocating) {
    EXPECT_FALSE(decodePng(pngClaiming(16385, 1)));      // one side too long
    EXPECT_FALSE(decodePng(pngClaiming(16000, 16000)));  // each side allowed, the whole too large
    EXPECT_FALSE(decodePng(pngClaiming(2, 2)));          // a plausible size, but the data is one pixel
}

}  // namespace
}  // namespace zibble
