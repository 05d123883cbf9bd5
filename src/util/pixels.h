#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zibble {

// One pixel: 8-bit sRGB components with straight (not premultiplied) alpha.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend constexpr bool operator==(Rgba, Rgba) = default;
};

// A colour with sRGB components 0…1 and alpha 0…1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    friend constexpr bool operator==(const Color&, const Color&) = default;
    constexpr Rgba toRgba() const;
};

constexpr std::uint8_t unitToByte(double v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(v * 255.0 + 0.5);
}
constexpr Rgba Color::toRgba() const {
    return Rgba{unitToByte(r), unitToByte(g), unitToByte(b), unitToByte(a)};
}

// A width × height grid of pixels, row by row from the top; starts fully transparent.
class PixelBuffer {
  public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height)
        : width_(width > 0 ? width : 0),
          height_(height > 0 ? height : 0),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    std::size_t byteSize() const { return pixels_.size() * sizeof(Rgba); }

    // Pixel access; the caller keeps x and y inside the buffer.
    Rgba at(int x, int y) const { return pixels_[index(x, y)]; }
    Rgba& at(int x, int y) { return pixels_[index(x, y)]; }

    Rgba* row(int y) { return pixels_.data() + index(0, y); }
    const Rgba* row(int y) const { return pixels_.data() + index(0, y); }
    // Row-major RGBA bytes, 4 a pixel.
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }

    void fill(Rgba colour) { pixels_.assign(pixels_.size(), colour); }

    friend bool operator==(const PixelBuffer&, const PixelBuffer&) = default;

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

static_assert(sizeof(Rgba) == 4, "pixels are packed RGBA bytes");

// Paints src over dst (source-over, straight alpha) with an extra coverage 0…1.
Rgba blendOver(Rgba dst, Rgba src, double coverage = 1.0);

}  // namespace zibble
