#pragma once

#include <memory>

#include "util/pixels.h"

namespace zibble {

struct PointSize {
    double width = 0;
    double height = 0;
    friend constexpr bool operator==(PointSize, PointSize) = default;
};

// A rectangle in points: left, top, width, height (y grows downward).
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    friend constexpr bool operator==(Rect, Rect) = default;
};

class Surface;

// A picture of a given size in points. An image is immutable and shared; its identity is its address.
// It holds a description and draws itself on demand, so it costs little memory until it is rasterized.
class Image {
  public:
    explicit Image(PointSize size) : size_(size) {}
    virtual ~Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    PointSize size() const { return size_; }
    // Draws the picture onto a surface whose canvas has this image's size.
    virtual void draw(Surface& surface) const = 0;

  private:
    PointSize size_;
};

using ImageRef = std::shared_ptr<const Image>;

// An image made of a pixel buffer stretched over its point size (nearest neighbour).
class PixelImage final : public Image {
  public:
    PixelImage(PointSize size, PixelBuffer pixels) : Image(size), pixels_(std::move(pixels)) {}
    const PixelBuffer& pixels() const { return pixels_; }
    void draw(Surface& surface) const override;

  private:
    PixelBuffer pixels_;
};

ImageRef makePixelImage(PointSize size, PixelBuffer pixels);

// A fully transparent image of the given size.
ImageRef blankImage(PointSize size);

// Draws image into a new pixel buffer of the given size, the canvas stretched onto it: device pixel (x, y)
// shows the canvas point ((x + 0.5) / sx, (y + 0.5) / sy), where s is pixels per point on each axis.
PixelBuffer rasterize(const Image& image, int pixelWidth, int pixelHeight);

// Rasterizes at `scale` device pixels per point; each side is the truncated product of size and scale.
PixelBuffer rasterizeAtScale(const Image& image, double scale);

}  // namespace zibble
