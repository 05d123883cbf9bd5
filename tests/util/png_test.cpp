#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zibble
