/*
 * Paints one button's region of the strip: its image is fitted into the region, turned into
 * pixels, composed over the canvas background and handed to the StripCanvas. show, placeAt and
 * repaint all end in paintIfChanged, which remembers the last pixels and their placement so that
 * an unchanged picture is not drawn again and a changed one of the same size sends only the
 * rectangle that differs. changedArea finds that rectangle and composeArea builds the pixels of
 * any part of the region.
 */
#include "platform/linux/xcb_button.h"

#include <algorithm>
#include <utility>

#include "util/image.h"

namespace zibble {

namespace {

// The grid of the picture's own pixels, when it is made of one, so that it is enlarged by whole numbers.
std::optional<PixelSize> sourceGrid(const Image& image) {
    // Only a non-empty PixelImage has a grid; any other image, or an empty one, gives none.
    if (const auto* pixelImage = dynamic_cast<const PixelImage*>(&image)) {
        const PixelBuffer& pixels = pixelImage->pixels();
        if (!pixels.empty()) return PixelSize{pixels.width(), pixels.height()};
    }
    return std::nullopt;
}

}  // namespace

Rasterizer uncachedRasterizer() {
    return [](const ImageRef& image, int width, int height) -> std::shared_ptr<const PixelBuffer> {
        if (!image) return nullptr;
        return std::make_shared<const PixelBuffer>(rasterize(*image, width, height));
    };
}

XcbButton::XcbButton(StripCanvas& canvas, Rasterizer rasterizer)
    : canvas_(canvas), rasterizer_(rasterizer ? std::move(rasterizer) : uncachedRasterizer()) {}

void XcbButton::show(ImageRef image) {
    // hasShown_ makes the first show paint even when the image equals the initial one, such as
    // null.
    if (hasShown_ && image == image_) return;
    hasShown_ = true;
    image_ = std::move(image);
    paintIfChanged(false);
}

void XcbButton::setTapHandler(std::function<void()> handler) {
    tapHandler_ = std::move(handler);
}

void XcbButton::placeAt(PixelRect frame) {
    frame_ = frame;
    paintIfChanged(true);
}

void XcbButton::repaint() {
    paintIfChanged(true);
}

void XcbButton::tap() {
    if (tapHandler_) tapHandler_();
}

void XcbButton::paintIfChanged(bool force) {
    if (!frame_ || frame_->empty()) return;
    // The region in the button's own coordinates; frame_ adds the window offset only when
    // painting.
    const PixelRect region{0, 0, frame_->width, frame_->height};
    PixelRect picture;
    std::shared_ptr<const PixelBuffer> pixels;
    if (image_) {
        const auto* pixelImage = dynamic_cast<const PixelImage*>(image_.get());
        picture = fitPicture(image_->size(), region, sourceGrid(*image_));
        if (picture.empty()) {
            // nothing to draw
        } else if (pixelImage && picture.width % pixelImage->pixels().width() == 0 &&
                   picture.height % pixelImage->pixels().height() == 0) {
            // A pixel grid enlarged by whole numbers is stretched straight from its own few pixels: no
            // rasterized copy of it is made or kept.
            pixels = std::shared_ptr<const PixelBuffer>(image_, &pixelImage->pixels());
        } else {
            pixels = rasterizer_(image_, picture.width, picture.height);
        }
    }
    if (pixels && pixels->empty()) pixels.reset();
    // Without pixels the picture rectangle is cleared, so the region is drawn as background alone.
    if (!pixels) picture = PixelRect{};

    PixelRect area = region;
    // Skipping or partial painting needs an earlier paint with the picture in the same place and
    // no forced repaint; otherwise the whole region is drawn.
    if (!force && painted_ && picture == shownPicture_) {
        if (pixels == shownPixels_) return;  // a cached picture shown again
        if (pixels && shownPixels_ && pixels->width() == shownPixels_->width() &&
            pixels->height() == shownPixels_->height()) {
            // Consecutive frames mostly share their pixels: only the part that differs is drawn and sent.
            const PixelRect changed = changedArea(*shownPixels_, *pixels);
            if (changed.empty()) {
                shownPixels_ = pixels;
                return;
            }
            // Maps a source pixel edge to the first target pixel at or after it, rounding up,
            // which matches composeArea rounding target down to source. Example: source width 4,
            // picture width 10 and changed column 1 give x0 = ceil(10/4) = 3 and x1 = ceil(20/4) =
            // 5, the target columns 3 and 4 that sample source column 1.
            const auto spread = [](int sourceEdge, int sourceSize, int size) {
                return static_cast<int>((static_cast<long long>(sourceEdge) * size + sourceSize - 1) /
                                        sourceSize);
            };
            const int x0 = spread(changed.x, pixels->width(), picture.width);
            const int x1 = spread(changed.x + changed.width, pixels->width(), picture.width);
            const int y0 = spread(changed.y, pixels->height(), picture.height);
            const int y1 = spread(changed.y + changed.height, pixels->height(), picture.height);
            area = intersection(PixelRect{picture.x + x0, picture.y + y0, x1 - x0, y1 - y0}, region);
        }
    }
    // The shown state is recorded even when area is empty, so the next call compares against these
    // pixels.
    shownPixels_ = pixels;
    shownPicture_ = picture;
    painted_ = true;
    if (area.empty()) return;
    canvas_.paint(PixelRect{frame_->x + area.x, frame_->y + area.y, area.width, area.height},
                  composeArea(area, canvas_.background(), picture, pixels.get()));
}

PixelRect changedArea(const PixelBuffer& before, const PixelBuffer& after) {
    if (before.width() != after.width() || before.height() != after.height())
        return PixelRect{0, 0, after.width(), after.height()};
    int left = after.width(), right = -1, top = after.height(), bottom = -1;
    for (int y = 0; y < after.height(); ++y) {
        const Rgba* a = before.row(y);
        const Rgba* b = after.row(y);
        if (std::equal(a, a + after.width(), b)) continue;
        top = std::min(top, y);
        bottom = y;
        int x0 = 0;
        // Both scans stop inside the row because the row is known to differ somewhere; bottom
        // stays -1 only when every row matched.
        while (a[x0] == b[x0])
            ++x0;
        int x1 = after.width() - 1;
        while (a[x1] == b[x1])
            --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    if (bottom < 0) return PixelRect{};
    return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

PixelBuffer composeRegion(PixelSize region, Rgba background, PixelRect picture, const PixelBuffer* pixels) {
    return composeArea(PixelRect{0, 0, region.width, region.height}, background, picture, pixels);
}

PixelBuffer composeArea(PixelRect area, Rgba background, PixelRect picture, const PixelBuffer* pixels) {
    PixelBuffer out(area.width, area.height);
    out.fill(background);
    if (!pixels || pixels->empty() || picture.empty()) return out;
    const PixelRect visible = intersection(picture, area);
    for (int y = visible.y; y < visible.y + visible.height; ++y) {
        const int sy =
            static_cast<int>((static_cast<long long>(y - picture.y) * pixels->height()) / picture.height);
        const Rgba* source = pixels->row(sy);
        // Offset by -area.x so that target can be indexed with region x coordinates.
        Rgba* target = out.row(y - area.y) - area.x;
        for (int x = visible.x; x < visible.x + visible.width; ++x) {
            const int sx =
                static_cast<int>((static_cast<long long>(x - picture.x) * pixels->width()) / picture.width);
            const Rgba pixel = source[sx];
            // Opaque pixels replace the background, fully transparent ones leave it, and the rest
            // are blended over it.
            if (pixel.a == 255) {
                target[x] = pixel;
            } else if (pixel.a != 0) {
                target[x] = blendOver(target[x], pixel);
            }
        }
    }
    return out;
}

}  // namespace zibble
