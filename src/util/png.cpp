/*
 * Converts between PNG bytes and PixelBuffer through libpng. Decoding uses the simplified
 * png_image API and checks size limits from the header before any buffer is allocated. Encoding
 * uses the write API with a callback that appends to a vector, and setjmp catches its errors.
 */
#include "util/png.h"

#include <png.h>

#include <cstring>

#include "util/files.h"

namespace zibble {

std::optional<PixelBuffer> decodePng(std::span<const std::uint8_t> data) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Begin-read parses only the header, so the size is known before allocation. Each failing exit
    // frees the image.
    if (data.empty() || !png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        png_image_free(&image);
        return std::nullopt;
    }
    // The product is taken in 64 bits. A 16384 × 16384 picture passes the side limit but its
    // 268,435,456 pixels exceed maxPngPixels (16,777,216).
    if (image.width == 0 || image.height == 0 || image.width > maxPngSide || image.height > maxPngSide ||
        std::uint64_t{image.width} * image.height > maxPngPixels) {
        png_image_free(&image);
        return std::nullopt;
    }
    // libpng converts any colour type to 8-bit RGBA, the Rgba layout, writing straight into the
    // buffer with packed rows (stride 0).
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

namespace {

struct PngOutput {
    std::vector<std::uint8_t>* bytes;
    bool full = false;
};

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    // A throwing insert must not unwind through libpng's C frames. It becomes png_error, which
    // jumps back to writePng's setjmp, and full records the failure.
    try {
        output->bytes->insert(output->bytes->end(), data, data + length);
    } catch (...) {
        output->full = true;
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

// Writes the encoding of pixels to output; false on any libpng error. Nothing here may need destroying
// when libpng jumps back to the setjmp point.
bool writePng(const PixelBuffer& pixels, PngOutput& output) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp returns nonzero when libpng later reports an error.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width()),
                 static_cast<png_uint_32>(pixels.height()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Flat-coloured pixel art packs as small without row filters, and choosing a filter per row costs more
    // than the compression itself on a large sheet.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height(); ++y)
        png_write_row(png, pixels.bytes() + static_cast<std::size_t>(y) * pixels.width() * 4);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const PixelBuffer& pixels) {
    if (pixels.empty() || pixels.width() > maxPngSide || pixels.height() > maxPngSide) return {};
    std::vector<std::uint8_t> out;
    PngOutput output{&out};
    if (!writePng(pixels, output) || output.full) return {};
    return out;
}

}  // namespace zibble
