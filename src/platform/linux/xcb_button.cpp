#include "platform/linux/xcb_button.h"

#include <utility>

#include "util/image.h"

namespace zibble {

namespace {

// The grid of the picture's own pixels, when it is made of one, so that it is enlarged by whole numbers.
std::optional<PixelSize> sourceGrid(const Image& image) {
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
    const PixelRect region{0, 0, frame_->width, frame_->height};
    PixelRect picture;
    std::shared_ptr<const PixelBuffer> pixels;
    if (image_) {
        picture = fitPicture(image_->size(), region, sourceGrid(*image_));
        if (!picture.empty()) pixels = rasterizer_(image_, picture.width, picture.height);
    }
    if (pixels && pixels->empty()) pixels.reset();
    if (!pixels) picture = PixelRect{};

    const bool same = painted_ && picture == shownPicture_ &&
                      (pixels == shownPixels_ || (pixels && shownPixels_ && *pixels == *shownPixels_));
    if (same && !force) return;
    shownPixels_ = pixels;
    shownPicture_ = picture;
    painted_ = true;
    canvas_.paint(*frame_, composeRegion(PixelSize{frame_->width, frame_->height}, canvas_.background(),
                                         picture, pixels.get()));
}

PixelBuffer composeRegion(PixelSize region, Rgba background, PixelRect picture, const PixelBuffer* pixels) {
    PixelBuffer out(region.width, region.height);
    out.fill(background);
    if (!pixels || pixels->empty() || picture.empty()) return out;
    const PixelRect visible = intersection(picture, PixelRect{0, 0, region.width, region.height});
    for (int y = visible.y; y < visible.y + visible.height; ++y) {
        const int sy =
            static_cast<int>((static_cast<long long>(y - picture.y) * pixels->height()) / picture.height);
        const Rgba* source = pixels->row(sy);
        Rgba* target = out.row(y);
        for (int x = visible.x; x < visible.x + visible.width; ++x) {
            const int sx =
                static_cast<int>((static_cast<long long>(x - picture.x) * pixels->width()) / picture.width);
            const Rgba pixel = source[sx];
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
