#pragma once

// A throw-away resources folder holding frames/frames.json and PNG strips, for the clip library's tests.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "util/pixels.h"
#include "util/png.h"

namespace zibble::testing {

// A fresh empty folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zibble-test-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The colour that marks frame i of a fixture strip: every pixel of the frame has it.
inline Rgba frameColour(int i) {
    return Rgba{static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(200 - i), 7, 255};
}

// A strip of `frames` squares of side pixels, frame i filled with frameColour(i), cut to width pixels
// (frames * side when width is negative).
inline PixelBuffer stripPixels(int frames, int side, int width = -1) {
    PixelBuffer strip(width < 0 ? frames * side : width, side);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            strip.at(x, y) = frameColour(x / side);
    return strip;
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// resources/frames with an index and strips, written as the test asks.
class ClipFolder {
  public:
    const std::filesystem::path& resources() const { return folder_.path(); }
    std::filesystem::path frames() const { return folder_.path() / "frames"; }

    void writeIndex(const std::string& json) const { writeText(frames() / "frames.json", json); }
    void writeStrip(const std::string& name, const PixelBuffer& pixels) const {
        writeBytes(frames() / (name + ".png"), encodePng(pixels));
    }

  private:
    TemporaryFolder folder_;
};

}  // namespace zibble::testing
