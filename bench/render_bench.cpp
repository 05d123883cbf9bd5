// Render mode's cost: loading a library of 50 clips of 24 frames of 88 x 88 pixels, composing its sprite
// sheet and encoding it as PNG. The goal for the whole render is under 0.25 s.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "hosting/log.h"
#include "util/png.h"
#include "zibble/library.h"
#include "zibble/sheet.h"

namespace zibble {
namespace {

namespace fs = std::filesystem;

// Each clip strip is 24 × 88 = 2112 pixels wide and 88 high, so the library holds 1200 frames in
// total.
constexpr int clipCount = 50;
constexpr int framesPerClip = 24;
constexpr int side = 88;

// A strip that looks like pixel art: flat colours on a transparent ground, a body that moves from frame to
// frame, and a few details.
PixelBuffer artStrip(int clip) {
    PixelBuffer strip(framesPerClip * side, side);
    // The body colour changes with the clip. Clip 0 gives (40, 120, 220) and clip 49 gives (236,
    // 120, 73), which stays inside 0 to 255 for all 50 clips.
    const Rgba body{static_cast<std::uint8_t>(40 + clip * 4), 120, static_cast<std::uint8_t>(220 - clip * 3),
                    255};
    const Rgba eye{20, 20, 30, 255};
    const Rgba shine{250, 250, 240, 200};
    for (int f = 0; f < framesPerClip; ++f) {
        // The centre wobbles from frame to frame: frame 0 gives cx = 41 and cy = 44, and frame 5
        // gives cx = 5·88+44+2 = 486 and cy = 45.
        const int cx = f * side + side / 2 + (f % 6) - 3, cy = side / 2 + (f % 4);
        for (int y = 0; y < side; ++y) {
            for (int x = f * side; x < (f + 1) * side; ++x) {
                const int dx = x - cx, dy = y - cy;
                // Later tests overwrite earlier ones for the same pixel, so the eyes, mouth and
                // shine sit on top of the body disc of radius 30.
                if (dx * dx + dy * dy < 30 * 30) strip.at(x, y) = body;
                if ((dx + 10) * (dx + 10) + (dy + 8) * (dy + 8) < 16) strip.at(x, y) = eye;
                if ((dx - 10) * (dx - 10) + (dy + 8) * (dy + 8) < 16) strip.at(x, y) = eye;
                // The mouth's left edge shifts with f % 3, so consecutive frames differ in detail
                // as well as position.
                if (dy > 14 && dy < 18 && dx > -12 + f % 3 && dx < 12) strip.at(x, y) = eye;
                if (dx > -20 && dx < -14 && dy > -22 && dy < -16) strip.at(x, y) = shine;
            }
        }
    }
    return strip;
}

void writeFile(const fs::path& path, std::string_view bytes) {
    // Opens in binary mode so the PNG bytes are written unchanged; an existing file is truncated.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The resources folder, written once for all benchmarks and removed at exit.
class Fixture {
  public:
    Fixture() {
        // mkdtemp replaces the trailing XXXXXX in the writable buffer and creates the directory,
        // and root_ takes the name only when the call succeeds.
        std::string pattern = (fs::temp_directory_path() / "zibble-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root_ = pattern;
        const fs::path frames = root_ / "frames";
        fs::create_directories(frames);
        // Builds an index of the form {"clip_100": {"frames": 24, "fps": 24}, "clip_101": …}. The
        // first entry has no leading comma.
        std::string index = "{";
        for (int c = 0; c < clipCount; ++c) {
            const std::string name = "clip_" + std::to_string(100 + c);
            const std::vector<std::uint8_t> png = encodePng(artStrip(c));
            writeFile(frames / (name + ".png"),
                      std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
            index += (c ? ", \"" : "\"") + name + "\": {\"frames\": " + std::to_string(framesPerClip) +
                     ", \"fps\": 24}";
        }
        writeFile(frames / "frames.json", index + "}");
        configureLogs(LogSetup{});
    }
    ~Fixture() {
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    const fs::path& resources() const { return root_; }

  private:
    fs::path root_;
};

const Fixture& fixture() {
    // A function-local static is built on the first call and destroyed at exit, which deletes the
    // folder.
    static const Fixture instance;
    return instance;
}

void loadLibrary(benchmark::State& state) {
    const fs::path resources = fixture().resources();
    for (auto _ : state) {
        // Built inside the loop so that every iteration times a full load from disk.
        ZibbleLibrary library(resources);
        benchmark::DoNotOptimize(library.clips().size());
    }
}
BENCHMARK(loadLibrary)->Unit(benchmark::kMillisecond);

void composeSheetPixels(benchmark::State& state) {
    // Loaded once outside the timing, so only composing is measured.
    const ZibbleLibrary library(fixture().resources());
    for (auto _ : state) {
        std::optional<PixelBuffer> sheet = composeSheet(library.clips());
        benchmark::DoNotOptimize(sheet->bytes());
    }
}
BENCHMARK(composeSheetPixels)->Unit(benchmark::kMillisecond);

void encodeSheetPng(benchmark::State& state) {
    const ZibbleLibrary library(fixture().resources());
    // Composed once; the loop times encoding alone.
    const PixelBuffer sheet = *composeSheet(library.clips());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> png = encodePng(sheet);
        // Keeps the size from the last iteration for the png_bytes counter.
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(encodeSheetPng)->Unit(benchmark::kMillisecond);

// What render mode does: load, compose, encode and write the file.
void wholeRender(benchmark::State& state) {
    const fs::path resources = fixture().resources();
    // The output lands in the fixture folder, so the destructor removes it too.
    const fs::path out = resources / "sheet.png";
    for (auto _ : state) {
        ZibbleLibrary library(resources);
        const SheetResult result = writeSheet(library, out);
        // A failed write marks the run as an error and reports the result's message.
        if (!result.ok) state.SkipWithError(result.error.c_str());
    }
}
BENCHMARK(wholeRender)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zibble
