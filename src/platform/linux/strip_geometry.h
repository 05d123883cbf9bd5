#pragma once

#include <optional>
#include <span>
#include <vector>

#include "util/image.h"

namespace zibble {

// Geometry of the strip window in device pixels; pure arithmetic, no X calls.

struct PixelPoint {
    int x = 0, y = 0;
    friend constexpr bool operator==(PixelPoint, PixelPoint) = default;
};

struct PixelSize {
    int width = 0, height = 0;
    friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

// Left, top, width, height in device pixels (y grows downward).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool contains(PixelPoint p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(PixelRect, PixelRect) = default;
};

// The part of a and b that both cover; empty when they do not meet.
PixelRect intersection(PixelRect a, PixelRect b);

// A rectangle in points at `scale` device pixels per point (whole pixels, rounded).
PixelRect toPixels(Rect points, int scale);

// Where a picture of `imageSize` points lands inside `frame`: scaled proportionally, up or down, to fit, and
// centred. When the picture is a grid of `sourcePixels` and fits at least once, its size is snapped down to a
// whole multiple of that grid, so every source pixel becomes a square block of the same size and nothing
// looks blurred or uneven. Empty when the picture or the frame has no area.
PixelRect fitPicture(PointSize imageSize, PixelRect frame, std::optional<PixelSize> sourcePixels);

// Rectangles whose union is a rectangle of `size` with corners rounded by `radius` pixels: one per row of
// the rounded parts, one for the straight middle.
std::vector<PixelRect> roundedRectangle(PixelSize size, int radius);

// Default place of the window: the bottom-right corner of the work area, `margin` pixels in from both edges,
// never left of or above the work area's origin.
PixelPoint bottomRightCorner(PixelRect workArea, PixelSize window, int margin);

// Whether at least `minVisible` pixels in each direction of the window at `origin` lie on one of the
// monitors, so that a remembered position from another monitor setup is not used to hide the window.
bool isReachable(PixelPoint origin, PixelSize window, std::span<const PixelRect> monitors, int minVisible);

}  // namespace zibble
