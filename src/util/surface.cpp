#include "util/surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    untouched_ = false;
    const double x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
    const PixelSpan xs = spanX(x0, x1), ys = spanY(y0, y1);
    if (xs.begin >= xs.end || ys.begin >= ys.end) return;
    // Only the first and last column can be partly covered; the columns between are covered whole.
    const double firstX = antialias_ ? overlap(xs.begin, xs.begin + 1.0, x0 * sx_, x1 * sx_) : 1.0;
    const double lastX =
        antialias_ ? overlap(xs.end - 1.0, static_cast<double>(xs.end), x0 * sx_, x1 * sx_) : 1.0;
    const auto clip = [](double coverage) { return coverage > 0.999 ? 1.0 : coverage; };
    for (int y = ys.begin; y < ys.end; ++y) {
        const double cy = antialias_ ? overlap(y, y + 1.0, y0 * sy_, y1 * sy_) : 1.0;
        if (!(cy > 0)) continue;
        Rgba* row = target_.row(y);
        if (firstX * cy > 0) paint(row[xs.begin], clip(firstX * cy));
        const double middle = clip(cy);
        for (int x = xs.begin + 1; x < xs.end - 1; ++x)
            paint(row[x], middle);
        if (xs.end - 1 > xs.begin && lastX * cy > 0) paint(row[xs.end - 1], clip(lastX * cy));
    }
}

void Surface::fillRect(Rect r) {
    const Rgba colour = colour_;
    forEachCovered(r, [colour](Rgba& pixel, double coverage) {
        pixel = coverage >= 1.0 && colour.a == 255 ? colour : blendOver(pixel, colour, coverage);
    });
}

void Surface::clearRect(Rect r) {
    forEachCovered(r, [](Rgba& pixel, double coverage) {
        if (coverage >= 1.0) {
            pixel = Rgba{};
        } else {
            pixel.a = static_cast<std::uint8_t>(pixel.a * (1.0 - coverage) + 0.5);
            if (pixel.a == 0) pixel = Rgba{};  // one transparent value, however it was reached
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
    untouched_ = false;
    // Device pixels whose centres lie inside dest, each sampling the source pixel under its centre.
    const double a0 = dest.x * sx_, a1 = (dest.x + dest.width) * sx_;
    const double b0 = dest.y * sy_, b1 = (dest.y + dest.height) * sy_;
    const int xBegin = static_cast<int>(std::clamp(std::ceil(a0 - 0.5), 0.0, double(target_.width())));
    const int xEnd = static_cast<int>(std::clamp(std::ceil(a1 - 0.5), 0.0, double(target_.width())));
    const int yBegin = static_cast<int>(std::clamp(std::ceil(b0 - 0.5), 0.0, double(target_.height())));
    const int yEnd = static_cast<int>(std::clamp(std::ceil(b1 - 0.5), 0.0, double(target_.height())));
    if (xBegin >= xEnd || yBegin >= yEnd) return;
    const double perX = pixels.width() / (a1 - a0), perY = pixels.height() / (b1 - b0);
    // The source column of every target column, worked out once for all rows.
    std::vector<int> sourceX(static_cast<std::size_t>(xEnd - xBegin));
    for (int x = xBegin; x < xEnd; ++x)
        sourceX[static_cast<std::size_t>(x - xBegin)] =
            std::clamp(static_cast<int>((x + 0.5 - a0) * perX), 0, pixels.width() - 1);
    for (int y = yBegin; y < yEnd; ++y) {
        const int sy = std::clamp(static_cast<int>((y + 0.5 - b0) * perY), 0, pixels.height() - 1);
        const Rgba* source = pixels.row(sy);
        Rgba* row = target_.row(y) + xBegin;
        for (std::size_t i = 0; i < sourceX.size(); ++i) {
            const Rgba s = source[sourceX[i]];
            if (s.a == 255) {
                row[i] = s;
            } else if (s.a != 0) {
                row[i] = blendOver(row[i], s);
            }
        }
    }
}

void Surface::drawImage(const Image& image) {
    drawImage(image, Rect{0, 0, canvas_.width, canvas_.height});
}

bool Surface::targetBlank() const {
    // No early exit, so that the loop vectorizes; a target is a few tens of kilobytes.
    unsigned alphas = 0;
    const Rgba* pixels = target_.empty() ? nullptr : target_.row(0);
    const std::size_t count = target_.byteSize() / sizeof(Rgba);
    for (std::size_t i = 0; i < count; ++i)
        alphas |= pixels[i].a;
    return alphas == 0;
}

void Surface::drawImage(const Image& image, Rect dest) {
    // Onto a blank target over the whole canvas, the image's own layer would be copied unchanged: draw it
    // here directly and save the layer. The image's pass starts with the defaults and leaves ours as it was.
    if (untouched_ && dest == Rect{0, 0, canvas_.width, canvas_.height} && image.size() == canvas_ &&
        targetBlank()) {
        const Rgba colour = colour_;
        const bool antialias = antialias_;
        colour_ = Rgba{0, 0, 0, 255};
        antialias_ = true;
        image.draw(*this);
        colour_ = colour;
        antialias_ = antialias;
        untouched_ = false;
        return;
    }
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
