/*
 * Tests how ZibbleLibrary reads a resources folder: it parses frames/frames.json, cuts each named
 * PNG strip into square frames, silently skips clips it cannot use, rejects a malformed index
 * whole, repeats loop clips to a requested length, and falls back to a held rest picture. Each
 * test writes an index and strips into the fixture's fresh ClipFolder, constructs the library,
 * then inspects clips(), clip(), loop(), still() and restImage(). Strips are filled with
 * frameColour(i) per frame, so any pixel tells which square a frame was cut from. LibraryTest
 * collects Zibble log lines so tests can check exactly what was logged.
 */
#include "zibble/library.h"

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "hosting/log.h"
#include "util/image.h"
#include "zibble/clip_fixture.h"

namespace zibble {
namespace {

using testing::ClipFolder;
using testing::frameColour;
using testing::stripPixels;

// Frames hold a general image; this downcasts to PixelImage to reach its pixels, records a failure
// for any other kind, and returns a static empty buffer so callers can still ask its size.
const PixelBuffer& pixelsOf(const Frame& frame) {
    const auto* image = dynamic_cast<const PixelImage*>(frame.image.get());
    EXPECT_NE(image, nullptr);
    static const PixelBuffer none;
    return image ? image->pixels() : none;
}

// Every test hears the Zibble log instead of writing it.
class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only the message callback of LogSetup is set; it keeps Zibble lines and drops every
        // other kind.
        configureLogs(LogSetup{{}, {}, [this](LogKind kind, std::string_view message) {
                                   if (kind == LogKind::zibble) logged.emplace_back(message);
                               }});
    }
    // Restores the default log setup so no later log call reaches this destroyed fixture.
    void TearDown() override { configureLogs(LogSetup{}); }

    ClipFolder folder;
    std::vector<std::string> logged;
};

TEST_F(LibraryTest, CutsAStripIntoSquareFramesOfTheStripsHeight) {
    // The extra "loops" member is a number, so the index stays valid; the test expects one clip
    // and no log line.
    folder.writeIndex(R"({"wave": {"frames": 3, "fps": 12, "loops": 1}})");
    folder.writeStrip("wave", stripPixels(3, 32));
    const ZibbleLibrary library(folder.resources());

    ASSERT_EQ(library.clips().size(), 1u);
    const FrameList wave = library.clip("wave");
    EXPECT_EQ(wave.name, "wave");
    ASSERT_EQ(wave.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Frame& frame = wave.frames[static_cast<std::size_t>(i)];
        // Each frame lasts 1 / fps seconds, here 1/12.
        EXPECT_DOUBLE_EQ(frame.secs, 1.0 / 12);
        // The frame side comes from the strip's height, 32, but every image reports the library's
        // fixed point size.
        EXPECT_EQ(frame.image->size(), ZibbleLibrary::pointSize);
        const PixelBuffer& pixels = pixelsOf(frame);
        ASSERT_EQ(pixels.width(), 32);
        ASSERT_EQ(pixels.height(), 32);
        // Opposite corners both carry frame i's colour, showing frame i is cut from exactly its
        // own 32-pixel square.
        EXPECT_EQ(pixels.at(0, 0), frameColour(i)) << "frame " << i;
        EXPECT_EQ(pixels.at(31, 31), frameColour(i)) << "frame " << i;
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(LibraryTest, FrameCountDropsTheFractionAndIsCutToWhatTheStripHolds) {
    // Expected: 2.9 frames drop to 2; 4 frames over an 80-pixel strip at side 32 give 2 whole
    // squares and a 16-pixel third; 1e15 is cut to the 5 squares the strip holds; 0 keeps the clip
    // with no frames.
    folder.writeIndex(R"({"fraction": {"frames": 2.9, "fps": 24},
                          "partial": {"frames": 4, "fps": 24},
                          "huge": {"frames": 1e15, "fps": 24},
                          "none": {"frames": 0, "fps": 24}})");
    folder.writeStrip("fraction", stripPixels(3, 8));
    folder.writeStrip("partial", stripPixels(3, 32, 80));  // two whole squares and half of a third
    folder.writeStrip("huge", stripPixels(5, 4));
    folder.writeStrip("none", stripPixels(2, 4));
    const ZibbleLibrary library(folder.resources());

    EXPECT_EQ(library.clip("fraction").size(), 2u);

    const FrameList partial = library.clip("partial");
    ASSERT_EQ(partial.size(), 3u);
    EXPECT_EQ(pixelsOf(partial.frames[1]).width(), 32);
    const PixelBuffer& last = pixelsOf(partial.frames[2]);
    // The partial last frame keeps its real 16 × 32 pixels yet still reports pointSize.
    EXPECT_EQ(last.width(), 16);
    EXPECT_EQ(last.height(), 32);
    EXPECT_EQ(last.at(15, 0), frameColour(2));
    EXPECT_EQ(partial.frames[2].image->size(), ZibbleLibrary::pointSize);

    EXPECT_EQ(library.clip("huge").size(), 5u);

    ASSERT_TRUE(library.clips().contains("none"));
    EXPECT_TRUE(library.clip("none").empty());
}

TEST_F(LibraryTest, SkipsClipsWhoseDescriptionOrPictureIsUnusable) {
    // Only "good" is fully usable; each other entry lacks a number, has a nonpositive, tiny or
    // out-of-range value, or has no readable regular picture.
    folder.writeIndex(R"({"good": {"frames": 1, "fps": 24},
                          "noFrames": {"fps": 24},
                          "noFps": {"frames": 1},
                          "zeroFps": {"frames": 1, "fps": 0},
                          "negativeFps": {"frames": 1, "fps": -24},
                          "tinyFps": {"frames": 1, "fps": 1e-320},
                          "negativeFrames": {"frames": -1, "fps": 24},
                          "negativeFraction": {"frames": -0.5, "fps": 24},
                          "beyond64Bits": {"frames": 1e30, "fps": 24},
                          "noPicture": {"frames": 1, "fps": 24},
                          "corrupt": {"frames": 1, "fps": 24},
                          "truncated": {"frames": 1, "fps": 24},
                          "fifo": {"frames": 1, "fps": 24},
                          "folder": {"frames": 1, "fps": 24},
                          "../escape": {"frames": 1, "fps": 24}})");
    for (const char* name : {"good", "noFrames", "noFps", "zeroFps", "negativeFps", "tinyFps",
                             "negativeFrames", "negativeFraction", "beyond64Bits"})
        folder.writeStrip(name, stripPixels(1, 4));
    testing::writeText(folder.frames() / "corrupt.png", "not a picture");
    std::vector<std::uint8_t> truncated = encodePng(stripPixels(1, 64));
    // Halving the encoded bytes cuts the image data mid-stream, so decoding must fail.
    truncated.resize(truncated.size() / 2);
    testing::writeBytes(folder.frames() / "truncated.png", truncated);
    // Read, a FIFO without a writer would block the start for ever.
    ASSERT_EQ(::mkfifo((folder.frames() / "fifo.png").c_str(), 0600), 0);
    // A folder named like a strip must be skipped, as must the FIFO.
    std::filesystem::create_directory(folder.frames() / "folder.png");
    // A name that would read a picture outside the frames folder.
    folder.writeStrip("../escape", stripPixels(1, 4));

    // The "../escape" strip lands in the resources folder beside frames/, so it is found only if a
    // name is joined into a path unchecked.
    const ZibbleLibrary library(folder.resources());
    std::vector<std::string> names;
    for (const auto& [name, clip] : library.clips())
        names.push_back(name);
    EXPECT_EQ(names, std::vector<std::string>{"good"});
    // Skipping single clips writes nothing to the log.
    EXPECT_TRUE(logged.empty());
}

// A valid PNG header claiming 20000 x 20000 pixels: refused without allocating them.
std::vector<std::uint8_t> pngClaimingHugeSize() {
    // Starts from a real 4×4 encoding so everything except the claimed size stays valid.
    std::vector<std::uint8_t> png = encodePng(stripPixels(1, 4));
    // IHDR's width and height follow the signature (8), the chunk length (4) and the type (4).
    const std::uint32_t side = 20000;
    // Writes 20000 big-endian into the width field (bytes 16 to 19) and the height field (bytes 20
    // to 23).
    for (int field = 0; field < 2; ++field)
        for (int b = 0; b < 4; ++b)
            png[16 + 4 * field + b] = static_cast<std::uint8_t>(side >> (24 - 8 * b));
    // The chunk's CRC covers its type and data (bytes 12 to 28).
    std::uint32_t crc = 0xffffffffu;
    // Bytes 12 to 28 are the 4-byte chunk type and 13 bytes of IHDR data; this is the bitwise,
    // reflected CRC-32 that PNG chunks use, with the register inverted before and after, so the
    // file is refused for its size rather than a bad checksum.
    for (int i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    for (int b = 0; b < 4; ++b)
        png[29 + b] = static_cast<std::uint8_t>(crc >> (24 - 8 * b));
    return png;
}

TEST_F(LibraryTest, SkipsAPictureClaimingAbsurdDimensions) {
    folder.writeIndex(R"({"huge": {"frames": 1, "fps": 24}})");
    testing::writeBytes(folder.frames() / "huge.png", pngClaimingHugeSize());
    const ZibbleLibrary library(folder.resources());
    EXPECT_TRUE(library.clips().empty());
}

TEST_F(LibraryTest, RejectsTheWholeIndexWhenItIsNotAMapOfNamesToNumbers) {
    // Each case has one flaw that must empty the whole library even when clip "a" is otherwise
    // valid; 1e400 overflows a double.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"string value", R"({"a": {"frames": 1, "fps": 24}, "b": {"frames": 1, "fps": 24, "tag": "x"}})"},
        {"boolean value", R"({"a": {"frames": 1, "fps": 24, "loop": true}})"},
        {"null value", R"({"a": {"frames": 1, "fps": null}})"},
        {"nested object", R"({"a": {"frames": 1, "fps": 24, "more": {}}})"},
        {"array value", R"({"a": {"frames": [1], "fps": 24}})"},
        {"description not an object", R"({"a": {"frames": 1, "fps": 24}, "b": 3})"},
        {"top level array", R"([{"frames": 1, "fps": 24}])"},
        {"number beyond a double", R"({"a": {"frames": 1e400, "fps": 24}})"},
        {"not JSON", R"({"a": {"frames": 1, "fps": 24})"},
        {"empty file", ""},
    };
    for (const auto& [label, json] : cases) {
        // The folder is reused, so the index is overwritten each round and the log cleared, to
        // check each case yields exactly one line.
        logged.clear();
        folder.writeIndex(json);
        folder.writeStrip("a", stripPixels(1, 4));
        const ZibbleLibrary library(folder.resources());
        EXPECT_TRUE(library.clips().empty()) << label;
        EXPECT_EQ(logged, std::vector<std::string>{"no frames found in " + folder.frames().string()})
            << label;
    }
}

TEST_F(LibraryTest, AMissingIndexLeavesAnEmptyLibraryWithABlankRestPicture) {
    const ZibbleLibrary library(folder.resources());
    EXPECT_TRUE(library.clips().empty());
    EXPECT_EQ(logged, std::vector<std::string>{"no frames found in " + folder.frames().string()});

    // An unknown name gives an empty list that still carries the asked name.
    EXPECT_TRUE(library.clip("rest").empty());
    EXPECT_EQ(library.clip("rest").name, "rest");
    const ImageRef rest = library.restImage();
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->size(), ZibbleLibrary::pointSize);
    // Rasterized at 28 × 28, the corners are all-zero Rgba, that is fully clear.
    const PixelBuffer pixels = rasterize(*rest, 28, 28);
    EXPECT_EQ(pixels.at(0, 0), Rgba{});
    EXPECT_EQ(pixels.at(27, 27), Rgba{});
}

TEST_F(LibraryTest, AnIndexWithoutUsableClipsLogsNothing) {
    // "a" lacks frames and "b" has no strip, so nothing loads, yet unlike a missing or rejected
    // index this logs nothing.
    folder.writeIndex(R"({"a": {"fps": 24}, "b": {"frames": 1, "fps": 24}})");
    const ZibbleLibrary library(folder.resources());
    EXPECT_TRUE(library.clips().empty());
    EXPECT_TRUE(logged.empty());
}

class LoopTest : public LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // The expected counts below treat one pass as frames / 24 seconds, even for n12_loop
        // declared at 8 fps: 12 frames make a 0.5 s pass, so 4 s is 8 passes, 96 frames.
        folder.writeIndex(R"({"rest": {"frames": 2, "fps": 6},
                              "n12_loop": {"frames": 12, "fps": 8},
                              "n24_loop": {"frames": 24, "fps": 24},
                              "n48_loop": {"frames": 48, "fps": 24},
                              "n200_loop": {"frames": 200, "fps": 24},
                              "empty_loop": {"frames": 0, "fps": 24}})");
        folder.writeStrip("rest", stripPixels(2, 4));
        for (int n : {12, 24, 48, 200})
            folder.writeStrip("n" + std::to_string(n) + "_loop", stripPixels(n, 2));
        // empty_loop declares 0 frames over a one-frame strip, so it exists but is empty.
        folder.writeStrip("empty_loop", stripPixels(1, 2));
        // Built in SetUp once the index and strips exist, hence the pointer.
        library = std::make_unique<ZibbleLibrary>(folder.resources());
    }
    std::unique_ptr<ZibbleLibrary> library;
};

TEST_F(LoopTest, RepeatsTheLoopClipToTheNearestWholeCountAtLeastOnce) {
    struct Case {
        const char* name;
        double seconds;
        std::size_t expectedFrames;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"n12", 4, 96},     // 0.5 s a pass: 8 passes
        {"n48", 2, 48},     // exactly one pass
        {"n200", 2, 200},   // 0.24 passes: at least one
        {"n24", 1.5, 48},   // 1.5 passes: halves go away from zero
        {"n24", 2.49, 48},  // 2.49 passes: 2
        {"n24", 0, 24},     // nothing asked: still one pass
        {"n24", -5, 24},    // negative: one pass
        {"n24", nan, 24},   // not a number: one pass
    };
    for (const Case& c : cases) {
        const FrameList loop = library->loop(c.name, c.seconds);
        EXPECT_EQ(loop.size(), c.expectedFrames) << c.name << " for " << c.seconds << " s";
        EXPECT_EQ(loop.name, std::string(c.name) + "_loop");
    }
    // An enormous request is capped: at most maxLoopFrames, and within one 24-frame pass of it, so
    // only whole passes fill up to the cap.
    const FrameList bounded = library->loop("n24", 1e300);
    EXPECT_LE(bounded.size(), ZibbleLibrary::maxLoopFrames);
    EXPECT_GT(bounded.size(), ZibbleLibrary::maxLoopFrames - 24);

    const FrameList source = library->clip("n12_loop");
    const FrameList loop = library->loop("n12", 4);
    for (std::size_t i = 0; i < loop.size(); ++i) {
        // Repeats share the source frames' images, frame i using source frame i % 12.
        EXPECT_EQ(loop.frames[i].image, source.frames[i % 12].image);
        EXPECT_DOUBLE_EQ(loop.frames[i].secs, 1.0 / 8);  // each frame keeps its clip's own fps
    }
}

TEST_F(LoopTest, WithoutALoopClipHoldsTheRestPictureForTheAskedSeconds) {
    // "missing" has no loop clip and "empty" has one with no frames; both fall back to one frame
    // named "still".
    for (const char* name : {"missing", "empty"}) {
        const FrameList held = library->loop(name, 2.75);
        ASSERT_EQ(held.size(), 1u) << name;
        EXPECT_EQ(held.name, "still");
        EXPECT_EQ(held.frames[0].secs, 2.75);
        EXPECT_EQ(held.frames[0].image, library->restImage());
    }
    // The rest image is the first frame of the "rest" clip when that clip has frames.
    EXPECT_EQ(library->restImage(), library->clip("rest").frames[0].image);
    // still(1) shows the colour of frame 0 of the rest strip.
    EXPECT_EQ(pixelsOf(library->still(1).frames[0]).at(0, 0), frameColour(0));
}

}  // namespace
}  // namespace zibble
