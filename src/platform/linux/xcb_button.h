#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/button.h"
#include "platform/linux/strip_geometry.h"
#include "util/pixels.h"

namespace zibble {

// Makes the pixels of image at exactly pixelWidth × pixelHeight (nearest neighbour); may share them from a
// cache. Null or empty when there is nothing to draw.
using Rasterizer =
    std::function<std::shared_ptr<const PixelBuffer>(const ImageRef& image, int pixelWidth, int pixelHeight)>;

// Rasterizes every time, keeping nothing.
Rasterizer uncachedRasterizer();

// What a button paints on: the strip window's pixels.
class StripCanvas {
  public:
    virtual ~StripCanvas() = default;
    // The colour behind the pictures.
    virtual Rgba background() const = 0;
    // Puts opaque pixels on screen with their top-left at area's top-left (area has the pixels' size).
    virtual void paint(PixelRect area, const PixelBuffer& pixels) = 0;
};

// One character's region of the strip window. It draws its picture scaled proportionally to fit the region
// and centred on the strip's background, and repaints only when what it shows really changes.
class XcbButton final : public Button {
  public:
    XcbButton(StripCanvas& canvas, Rasterizer rasterizer);

    void show(ImageRef image) override;
    void setTapHandler(std::function<void()> handler) override;

    // Lays the button out at frame (window pixels) and paints it there. Before this it paints nothing.
    void placeAt(PixelRect frame);
    // Paints the region again whether or not its picture changed (after the window's pixels were lost).
    void repaint();
    // Runs the tap handler, if any.
    void tap();

    std::optional<PixelRect> frame() const { return frame_; }
    const ImageRef& image() const { return image_; }

  private:
    void paintIfChanged(bool force);

    StripCanvas& canvas_;
    Rasterizer rasterizer_;
    std::function<void()> tapHandler_;
    ImageRef image_;
    bool hasShown_ = false;
    std::optional<PixelRect> frame_;
    // What the region shows now: the picture's pixels and their place, so that only what really changed is
    // drawn and sent.
    std::shared_ptr<const PixelBuffer> shownPixels_;
    PixelRect shownPicture_;
    bool painted_ = false;
};

// The region's pixels: background, with pixels stretched (nearest neighbour) over picture, which is given
// relative to the region and clipped to it.
PixelBuffer composeRegion(PixelSize region, Rgba background, PixelRect picture, const PixelBuffer* pixels);

// The part `area` of that region alone (area and picture in the region's coordinates).
PixelBuffer composeArea(PixelRect area, Rgba background, PixelRect picture, const PixelBuffer* pixels);

// The smallest rectangle holding every pixel that differs between two buffers of one size (all of after when
// the sizes differ); empty when they are equal.
PixelRect changedArea(const PixelBuffer& before, const PixelBuffer& after);

}  // namespace zibble
