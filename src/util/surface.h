#pragma once

#include "util/image.h"

namespace zibble {

// Draws onto a pixel buffer in canvas points (origin top-left, y downward). The canvas is stretched over
// the whole buffer. Fills paint source-over with the current colour; with antialiasing on (the default) a
// pixel partly covered by a rectangle gets that share of the colour, with it off a pixel is painted when its
// centre lies inside the rectangle.
class Surface {
  public:
    Surface(PixelBuffer& target, PointSize canvas);

    PointSize canvas() const { return canvas_; }
    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }

    void setColor(Color colour) { colour_ = colour.toRgba(); }
    void setColor(Rgba colour) { colour_ = colour; }
    // Off stays off for the rest of this drawing pass in the figure's renderers; callers may switch back.
    void setAntialiasing(bool on) { antialias_ = on; }
    bool antialiasing() const { return antialias_; }

    void fillRect(Rect r);
    // Every pixel of the rectangle becomes fully transparent.
    void clearRect(Rect r);
    // A band of `width` along the inside of the rectangle's four edges.
    void frameRect(Rect r, double width);
    // Paints image, stretched over the whole canvas, over what is there (source-over). The image is drawn on
    // a layer of its own first, so its clears do not reach through to what lies below.
    void drawImage(const Image& image);
    // Paints an image stretched into dest (nearest neighbour, source-over).
    void drawImage(const Image& image, Rect dest);
    // Paints pixels stretched into dest with nearest-neighbour sampling, source-over.
    void drawPixels(const PixelBuffer& pixels, Rect dest);

    PixelBuffer& target() { return target_; }

  private:
    struct PixelSpan {
        int begin, end;
    };
    PixelSpan spanX(double x0, double x1) const;
    PixelSpan spanY(double y0, double y1) const;
    template <typename Paint>
    void forEachCovered(Rect r, Paint paint);
    bool targetBlank() const;

    PixelBuffer& target_;
    PointSize canvas_;
    double sx_ = 1, sy_ = 1;
    Rgba colour_{0, 0, 0, 255};
    bool antialias_ = true;
    // Nothing has been drawn through this surface yet, so the target holds only what the caller put there.
    bool untouched_ = true;
};

}  // namespace zibble
