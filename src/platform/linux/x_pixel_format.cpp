/*
 * Describes how the X server lays out ZPixmap pixels for the root visual and packs RGBA buffers
 * into that layout. rootPixelFormat combines the setup's byte order, the pixmap format of the root
 * depth and the root visual's channel masks. packPixels then uses stride and pixelValue from that
 * format, taking a byte-copy path when each channel is a whole, byte-aligned byte of a 32-bit
 * pixel.
 */
#include "platform/linux/x_pixel_format.h"

#include <bit>

namespace zibble {

namespace {

// An 8-bit component placed into a channel mask, keeping its most significant bits.
std::uint32_t intoMask(std::uint8_t value, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // Example: the 5-bit mask 0xf800 has shift 11, so 0xff becomes 0xff >> 3 = 31 and then 31 <<
    // 11 = 0xf800; masks wider than 8 bits shift the value up instead.
    const std::uint32_t scaled =
        bits >= 8 ? static_cast<std::uint32_t>(value) << (bits - 8) : value >> (8 - bits);
    return (scaled << shift) & mask;
}

}  // namespace

int XPixelFormat::stride(int width) const {
    const int padBytes = scanlinePad / 8 > 0 ? scanlinePad / 8 : 1;
    const int bytes = width * (bitsPerPixel / 8);
    // Rounds each row up to whole pad units: 24 bits per pixel with a 32-bit pad turns width 3
    // into 9 bytes and then 12.
    return (bytes + padBytes - 1) / padBytes * padBytes;
}

std::uint32_t XPixelFormat::pixelValue(Rgba colour) const {
    return intoMask(colour.r, redMask) | intoMask(colour.g, greenMask) | intoMask(colour.b, blueMask);
}

std::optional<XPixelFormat> rootPixelFormat(xcb_connection_t* connection, const xcb_screen_t& screen) {
    XPixelFormat format;
    format.depth = screen.root_depth;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    format.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;

    bool found = false;
    // There is no break, so when several entries share the root depth the last one decides.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == screen.root_depth) {
            format.bitsPerPixel = it.data->bits_per_pixel;
            format.scanlinePad = it.data->scanline_pad;
            found = true;
        }
    }
    if (!found || (format.bitsPerPixel != 16 && format.bitsPerPixel != 24 && format.bitsPerPixel != 32))
        return std::nullopt;

    for (auto depth = xcb_screen_allowed_depths_iterator(&screen); depth.rem; xcb_depth_next(&depth)) {
        for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual)) {
            if (visual.data->visual_id != screen.root_visual) continue;
            // Only visuals with fixed per-channel masks can be packed; any other class of root
            // visual gives no format.
            if (visual.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR &&
                visual.data->_class != XCB_VISUAL_CLASS_DIRECT_COLOR)
                return std::nullopt;
            format.redMask = visual.data->red_mask;
            format.greenMask = visual.data->green_mask;
            format.blueMask = visual.data->blue_mask;
            return format;
        }
    }
    return std::nullopt;
}

std::vector<std::uint8_t> packPixels(const PixelBuffer& pixels, const XPixelFormat& format, int firstRow,
                                     int rowCount) {
    const int stride = format.stride(pixels.width());
    const int bytesPerPixel = format.bitsPerPixel / 8;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(stride) * static_cast<std::size_t>(rowCount));
    const auto target = [&](int r) {
        return out.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(stride);
    };

    // The usual case, 8 bits a channel in 32-bit pixels, goes byte by byte without any arithmetic per pixel.
    const auto byteOf = [](std::uint32_t mask) {
        // The byte index of an 8-bit channel counted from the least significant end, or -1; the
        // alignment test below rejects an 8-bit mask that does not start on a byte boundary.
        return std::popcount(mask) == 8 ? std::countr_zero(mask) / 8 : -1;
    };
    int redByte = byteOf(format.redMask), greenByte = byteOf(format.greenMask),
        blueByte = byteOf(format.blueMask);
    if (bytesPerPixel == 4 && redByte >= 0 && greenByte >= 0 && blueByte >= 0 &&
        std::countr_zero(format.redMask) % 8 == 0 && std::countr_zero(format.greenMask) % 8 == 0 &&
        std::countr_zero(format.blueMask) % 8 == 0) {
        // The indices count from the low byte, so a server storing the high byte first reverses
        // them: the red mask 0xff0000 is byte 2, or byte 1 when most significant first.
        if (format.mostSignificantFirst) {
            redByte = 3 - redByte;
            greenByte = 3 - greenByte;
            blueByte = 3 - blueByte;
        }
        for (int r = 0; r < rowCount; ++r) {
            const Rgba* source = pixels.row(firstRow + r);
            std::uint8_t* row = target(r);
            for (int x = 0; x < pixels.width(); ++x, row += 4) {
                row[0] = row[1] = row[2] = row[3] = 0;
                row[redByte] = source[x].r;
                row[greenByte] = source[x].g;
                row[blueByte] = source[x].b;
            }
        }
        return out;
    }

    for (int r = 0; r < rowCount; ++r) {
        const Rgba* source = pixels.row(firstRow + r);
        std::uint8_t* row = target(r);
        for (int x = 0; x < pixels.width(); ++x, row += bytesPerPixel) {
            const std::uint32_t value = format.pixelValue(source[x]);
            for (int b = 0; b < bytesPerPixel; ++b) {
                // Writes the value's low bytesPerPixel bytes in the server's byte order, so a
                // 24-bit pixel takes exactly three bytes.
                const int shift = format.mostSignificantFirst ? 8 * (bytesPerPixel - 1 - b) : 8 * b;
                row[b] = static_cast<std::uint8_t>(value >> shift);
            }
        }
    }
    return out;
}

}  // namespace zibble
