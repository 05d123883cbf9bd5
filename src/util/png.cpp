#include "util/png.h"

#include <png.h>

#include <cstring>

#include "util/files.h"

namespace zibble {

std::optional<PixelBuffer> decodePng(std::span<const std::uint8_t> data) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (data.empty() || !png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        png_image_free(&image);
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > maxPngSide || image.height > maxPngSide) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    PixelBuffer pixels(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, pixels.bytes(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return pixels;
}

std::optional<PixelBuffer> readPngFile(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = readRegularFile(path, 64u << 20);
    if (!bytes) return std::nullopt;
    return decodePng(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

std::vector<std::uint8_t> encodePng(const PixelBuffer& pixels) {
    if (pixels.empty() || pixels.width() > maxPngSide || pixels.height() > maxPngSide) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width());
    image.height = static_cast<png_uint_32>(pixels.height());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.bytes(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.bytes(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

}  // namespace zibble
