#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "util/pixels.h"

namespace zibble {

// How the X server wants the pixels of a ZPixmap image for one visual.
struct XPixelFormat {
    int depth = 24;
    int bitsPerPixel = 32;  // 16, 24 or 32
    int scanlinePad = 32;   // rows are padded to this many bits
    std::uint32_t redMask = 0xff0000, greenMask = 0x00ff00, blueMask = 0x0000ff;
    bool mostSignificantFirst = false;  // the server's image byte order

    int stride(int width) const;
    // The pixel value of an opaque colour (alpha is ignored).
    std::uint32_t pixelValue(Rgba colour) const;
};

// The format of the screen's root visual; none when it is not a true-colour visual of 16 to 32 bits per
// pixel.
std::optional<XPixelFormat> rootPixelFormat(xcb_connection_t* connection, const xcb_screen_t& screen);

// Rows first..first+count of pixels (alpha ignored) in the server's format.
std::vector<std::uint8_t> packPixels(const PixelBuffer& pixels, const XPixelFormat& format, int firstRow,
                                     int rowCount);

}  // namespace zibble
