/*
 * Turns images into pixels. A PixelImage draws by stretching its buffer over the surface, and
 * rasterize gives any image a buffer of a chosen size, drawing it through a Surface.
 */
#include "util/image.h"

#include <cmath>

#include "util/surface.h"

namespace zibble {

void PixelImage::draw(Surface& surface) const {
    surface.drawPixels(pixels_, Rect{0, 0, size().width, size().height});
}

ImageRef makePixelImage(PointSize size, PixelBuffer pixels) {
    return std::make_shared<PixelImage>(size, std::move(pixels));
}

ImageRef blankImage(PointSize size) {
    return makePixelImage(size, PixelBuffer{});
}

PixelBuffer rasterize(const Image& image, int pixelWidth, int pixelHeight) {
    if (const auto* pixelImage = dynamic_cast<const PixelImage*>(&image)) {
        const PixelBuffer& own = pixelImage->pixels();
        // Sizes already match, so the image's own buffer is copied rather than redrawn.
        if (own.width() == pixelWidth && own.height() == pixelHeight) return own;
    }
    PixelBuffer buffer(pixelWidth, pixelHeight);
    // A zero or negative side leaves the buffer empty, and no Surface is built.
    if (buffer.empty()) return buffer;
    Surface surface(buffer, image.size());
    image.draw(surface);
    return buffer;
}

PixelBuffer rasterizeAtScale(const Image& image, double scale) {
    const auto side = [scale](double points) {
        // For example, 10 points at scale 2.5 give 25 pixels; NaN, negative or huge products give
        // 0, so rasterize returns an empty buffer.
        const double pixels = std::trunc(points * scale);
        return pixels > 0 && pixels < 1e6 ? static_cast<int>(pixels) : 0;
    };
    return rasterize(image, side(image.size().width), side(image.size().height));
}

}  // namespace zibble
