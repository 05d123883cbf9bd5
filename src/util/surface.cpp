#include "util/surface.h"

#include <algorithm>
#include <cmath>

namespace zibble {

namespace {

double overlap(double a0, double a1, double b0, double b1) {
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

}  // namespace

Surface::Surface(PixelBuffer& target, PointSize canvas) : target_(target), canvas_(canvas) {
    if (canvas.width > 0) sx_ = target.width() / canvas.width;
    if (canvas.height > 0) sy_ = target.height() / canvas.height;
}

// Device pixels touched by [x0, x1) in points: with antialiasing every pixel the span overlaps, without it
// every pixel whose centre lies inside.
Surface::PixelSpan Surface::spanX(double x0, double x1) const {
    double a = x0 * sx_, b = x1 * sx_;
    double begin = antialias_ ? std::floor(a) : std::ceil(a - 0.5);
    double end = antialias_ ? std::ceil(b) : std::ceil(b - 0.5);
    begin = std::clamp(begin, 0.0, static_cast<double>(target_.width()));
    end = std::clamp(end, 0.0, static_cast<double>(target_.width()));
    return {static_cast<int>(begin), static_cast<int>(end)};
}

Surface::PixelSpan Surface::spanY(double y0, double y1) const {
    double a = y0 * sy_, b = y1 * sy_;
    double begin = antialias_ ? std::floor(a) : std::ceil(a - 0.5);
    double end = antialias_ ? std::ceil(b) : std::ceil(b - 0.5);
    begin = std::clamp(begin, 0.0, static_cast<double>(target_.height()));
    end = std::clamp(end, 0.0, static_cast<double>(target_.height()));
    return {static_cast<int>(begin), static_cast<int>(end)};
}

// Calls paint(pixel, coverage) for every device pixel the rectangle reaches.
template <typename Paint>
void Surface::forEachCovered(Rect r, Paint paint) {
    if (!(r.width > 0) || !(r.height > 0)) return;
    const double x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
    const PixelSpan xs = spanX(x0, x1), ys = spanY(y0, y1);
    for (int y = ys.begin; y < ys.end; ++y) {
        const double cy = antialias_ ? overlap(y, y + 1.0, y0 * sy_, y1 * sy_) : 1.0;
        Rgba* row = target_.row(y);
        for (int x = xs.begin; x < xs.end; ++x) {
            const double cx = antialias_ ? overlap(x, x + 1.0, x0 * sx_, x1 * sx_) : 1.0;
            const double coverage = cx * cy;
            if (coverage > 0) paint(row[x], coverage > 0.999 ? 1.0 : coverage);
        }
    }
}

void Surface::fillRect(Rect r) {
    const Rgba colour = colour_;
    forEachCovered(r, [colour](Rgba& pixel, double coverage) { pixel = blendOver(pixel, colour, coverage); });
}

void Surface::clearRect(Rect r) {
    forEachCovered(r, [](Rgba& pixel, double coverage) {
        if (coverage >= 1.0) {
            pixel = Rgba{};
        } else {
            pixel.a = static_cast<std::uint8_t>(pixel.a * (1.0 - coverage) + 0.5);
        }
    });
}

void Surface::frameRect(Rect r, double width) {
    if (!(width > 0)) return;
    const double w = std::min(width, r.width), h = std::min(width, r.height);
    fillRect({r.x, r.y, r.width, h});
    fillRect({r.x, r.y + r.height - h, r.width, h});
    fillRect({r.x, r.y + h, w, r.height - 2 * h});
    fillRect({r.x + r.width - w, r.y + h, w, r.height - 2 * h});
}

void Surface::drawPixels(const PixelBuffer& pixels, Rect dest) {
    if (pixels.empty() || !(dest.width > 0) || !(dest.height > 0)) return;
    // Device pixels whose centres lie inside dest, each sampling the source pixel under its centre.
    const double a0 = dest.x * sx_, a1 = (dest.x + dest.width) * sx_;
    const double b0 = dest.y * sy_, b1 = (dest.y + dest.height) * sy_;
    const int xBegin = static_cast<int>(std::clamp(std::ceil(a0 - 0.5), 0.0, double(target_.width())));
    const int xEnd = static_cast<int>(std::clamp(std::ceil(a1 - 0.5), 0.0, double(target_.width())));
    const int yBegin = static_cast<int>(std::clamp(std::ceil(b0 - 0.5), 0.0, double(target_.height())));
    const int yEnd = static_cast<int>(std::clamp(std::ceil(b1 - 0.5), 0.0, double(target_.height())));
    const double perX = pixels.width() / (a1 - a0), perY = pixels.height() / (b1 - b0);
    for (int y = yBegin; y < yEnd; ++y) {
        const int sy = std::clamp(static_cast<int>((y + 0.5 - b0) * perY), 0, pixels.height() - 1);
        const Rgba* source = pixels.row(sy);
        Rgba* row = target_.row(y);
        for (int x = xBegin; x < xEnd; ++x) {
            const int sx = std::clamp(static_cast<int>((x + 0.5 - a0) * perX), 0, pixels.width() - 1);
            row[x] = blendOver(row[x], source[sx]);
        }
    }
}

void Surface::drawImage(const Image& image) {
    drawImage(image, Rect{0, 0, canvas_.width, canvas_.height});
}

void Surface::drawImage(const Image& image, Rect dest) {
    if (const auto* pixelImage = dynamic_cast<const PixelImage*>(&image)) {
        drawPixels(pixelImage->pixels(), dest);
        return;
    }
    const int w = static_cast<int>(std::lround(dest.width * sx_));
    const int h = static_cast<int>(std::lround(dest.height * sy_));
    if (w <= 0 || h <= 0) return;
    drawPixels(rasterize(image, w, h), dest);
}

}  // namespace zibble
