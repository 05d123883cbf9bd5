/*
 * Pure integer geometry for the strip window: clipping rectangles, converting points to device
 * pixels, fitting a picture into a frame, breaking a rounded shape into row rectangles, and
 * choosing or checking a window position against the monitors.
 */
#include "platform/linux/strip_geometry.h"

#include <algorithm>
#include <cmath>

namespace zibble {

PixelRect intersection(PixelRect a, PixelRect b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width),
              bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch, where right equals left, do not meet and give the empty
    // rectangle.
    if (right <= left || bottom <= top) return PixelRect{};
    return PixelRect{left, top, right - left, bottom - top};
}

PixelRect toPixels(Rect points, int scale) {
    // Each value is rounded on its own, so the width is not derived from rounded edges; lround
    // sends halves away from zero.
    const auto px = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
    return PixelRect{px(points.x), px(points.y), px(points.width), px(points.height)};
}

PixelRect fitPicture(PointSize imageSize, PixelRect frame, std::optional<PixelSize> sourcePixels) {
    if (!(imageSize.width > 0) || !(imageSize.height > 0) || frame.empty()) return PixelRect{};
    // The smaller ratio keeps both sides inside the frame. Example: a 20×10 picture in a 100×80
    // frame scales by 5 to 100×50.
    const double factor = std::min(frame.width / imageSize.width, frame.height / imageSize.height);
    // Clamping keeps rounding from overflowing the frame and keeps a tiny picture at least one
    // pixel wide and high.
    int width = std::clamp(static_cast<int>(std::lround(imageSize.width * factor)), 1, frame.width);
    int height = std::clamp(static_cast<int>(std::lround(imageSize.height * factor)), 1, frame.height);
    if (sourcePixels && sourcePixels->width > 0 && sourcePixels->height > 0) {
        // Example: fitted at 100×50 over a 16×8 grid, multiple is min(6, 6) = 6, giving 96×48 with
        // 6-pixel blocks; a grid larger than the fit leaves the size as it is.
        const int multiple = std::min(width / sourcePixels->width, height / sourcePixels->height);
        if (multiple >= 1) {
            width = multiple * sourcePixels->width;
            height = multiple * sourcePixels->height;
        }
    }
    // Integer halving puts any odd pixel of slack on the right or at the bottom.
    return PixelRect{frame.x + (frame.width - width) / 2, frame.y + (frame.height - height) / 2, width,
                     height};
}

std::vector<PixelRect> roundedRectangle(PixelSize size, int radius) {
    std::vector<PixelRect> rows;
    if (size.width <= 0 || size.height <= 0) return rows;
    // The radius is clamped to half the shorter side, so the top and bottom row bands never
    // overlap.
    radius = std::clamp(radius, 0, std::min(size.width, size.height) / 2);
    for (int row = 0; row < radius; ++row) {
        // Inset of this row: how far the circle of the corner stays from the side, sampled at the row's
        // centre.
        const double dy = radius - (row + 0.5);
        // Example: radius 4, row 0: dy is 3.5, sqrt(16 − 12.25) ≈ 1.94, so the inset is 2.
        const int inset = static_cast<int>(std::lround(radius - std::sqrt(radius * radius - dy * dy)));
        rows.push_back(PixelRect{inset, row, size.width - 2 * inset, 1});
        rows.push_back(PixelRect{inset, size.height - 1 - row, size.width - 2 * inset, 1});
    }
    // When the corners meet, as with a height of exactly twice the radius, there is no middle
    // band.
    if (size.height > 2 * radius) rows.push_back(PixelRect{0, radius, size.width, size.height - 2 * radius});
    return rows;
}

PixelPoint bottomRightCorner(PixelRect workArea, PixelSize window, int margin) {
    // Example: work area at x 0 and 1920 wide, window 200 wide, margin 16: x is 1704; a window
    // wider than the area stays at x 0.
    return PixelPoint{std::max(workArea.x, workArea.x + workArea.width - window.width - margin),
                      std::max(workArea.y, workArea.y + workArea.height - window.height - margin)};
}

bool isReachable(PixelPoint origin, PixelSize window, std::span<const PixelRect> monitors, int minVisible) {
    const PixelRect placed{origin.x, origin.y, window.width, window.height};
    // A window smaller than minVisible along a side only needs that side fully visible.
    const int needWidth = std::min(minVisible, window.width),
              needHeight = std::min(minVisible, window.height);
    return std::any_of(monitors.begin(), monitors.end(), [&](PixelRect monitor) {
        const PixelRect seen = intersection(placed, monitor);
        // The empty check rejects a monitor that does not overlap at all, even when the needed
        // amount is zero or less.
        return seen.width >= needWidth && seen.height >= needHeight && !seen.empty();
    });
}

}  // namespace zibble
