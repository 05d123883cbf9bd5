// The shipped Zibble Bot frames: every clip the bot asks for is there, drawn at the right size and rate,
// joins its neighbours at the rest pose, and is exactly what the art generator draws.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "util/files.h"
#include "util/png.h"

namespace zibble {
namespace {

namespace fs = std::filesystem;

// Every shipped frame is a square of this many pixels, so a strip of n frames must be 22 pixels
// high and n × 22 wide.
constexpr int side = 22;
// The frame rate every required clip must declare; lengths in seconds below are cut frame counts
// divided by it, so 24 frames last 1 s.
constexpr int rate = 24;

// Shapes that come as an entry, a loop and an exit; requiredNames turns each into three clip
// names.
const std::vector<std::string> shapesAndTrips = {"sleeping", "alerting", "thinking", "searching",
                                                 "writing",  "progress", "spawning", "receiving"};
// Clips played once; each must start and end on the rest frame.
const std::vector<std::string> oneOffs = {"happy",     "finished",  "sad",       "confused",  "approving",
                                          "failed",    "waking",    "laughing",  "excited",   "working_a",
                                          "working_b", "working_c", "working_d", "working_e", "working_f",
                                          "idle_a",    "idle_b",    "idle_d",    "curious"};

// Builds every name the tests require: "rest", then base_in, base_loop and base_out for each of
// the 8 shapes, then the 19 one-offs, 44 names in all.
std::vector<std::string> requiredNames() {
    std::vector<std::string> names = {"rest"};
    for (const std::string& base : shapesAndTrips)
        for (const char* suffix : {"_in", "_loop", "_out"})
            names.push_back(base + suffix);
    names.insert(names.end(), oneOffs.begin(), oneOffs.end());
    return names;
}

std::optional<fs::path> fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An unset or empty variable gives nothing, so callers fall back to their default.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return fs::path(value);
}

// The build folder, where the generator is built: from the environment when set, otherwise the one this test
// was configured in.
fs::path buildFolder() {
    if (const auto build = fromEnvironment("ZIBBLE_BUILD_DIR")) return *build;
    // The parent of the configured resources path is where the zibble-art generator is looked for.
    return fs::path(ZIBBLE_BUILD_RESOURCES).parent_path();
}

fs::path framesFolder() {
    // Without ZIBBLE_SOURCE_DIR the result is an empty path, so every read below fails and
    // loadShippedClips reports the ctest hint.
    const auto source = fromEnvironment("ZIBBLE_SOURCE_DIR");
    return source ? *source / "resources" / "frames" : fs::path();
}

// One entry of frames.json: counts are kept as the doubles read, and frames holds the 22×22
// squares cut from the strip.
struct Clip {
    double frameCount = 0;
    double fps = 0;
    std::vector<PixelBuffer> frames;
};

// Reads frames.json and cuts every strip into its frames.
std::map<std::string, Clip> loadShippedClips() {
    std::map<std::string, Clip> clips;
    const auto index = readRegularFile(framesFolder() / "frames.json");
    // Failures are added without aborting and what was loaded so far is returned, so each test
    // still reports its own findings.
    if (!index) {
        ADD_FAILURE() << "cannot read " << framesFolder() / "frames.json"
                      << " (run through ctest, which sets ZIBBLE_SOURCE_DIR)";
        return clips;
    }
    // With exceptions off, bad JSON parses to a discarded value, which is not an object, so it
    // lands in the same failure as a wrong top level.
    const nlohmann::json json = nlohmann::json::parse(*index, nullptr, false);
    if (!json.is_object()) {
        ADD_FAILURE() << "frames.json is not a JSON object";
        return clips;
    }
    for (const auto& [name, description] : json.items()) {
        // operator[] creates the entry before any check, so a clip whose PNG is missing is still
        // present, just with no frames, and fails the later frame-count checks instead of "missing
        // clip".
        Clip& clip = clips[name];
        for (const auto& [member, value] : description.items())
            EXPECT_TRUE(value.is_number()) << name << "." << member << " is not a number";
        // An absent member reads as 0, which then fails the fps and frameCount checks.
        clip.frameCount = description.value("frames", 0.0);
        clip.fps = description.value("fps", 0.0);
        const auto strip = readPngFile(framesFolder() / (name + ".png"));
        if (!strip) {
            ADD_FAILURE() << name << ".png is missing or not a PNG";
            continue;
        }
        EXPECT_EQ(strip->height(), side) << name;
        // For example 5 frames need a strip exactly 110 pixels wide.
        EXPECT_EQ(strip->width(), side * static_cast<int>(clip.frameCount)) << name;
        // Cuts whole 22-pixel squares only, and only when the height is right, so a wrong strip
        // yields fewer or no frames; a 100-pixel strip gives 4 frames (left 0, 22, 44, 66) and
        // drops its last 12 columns.
        for (int left = 0; left + side <= strip->width() && strip->height() == side; left += side) {
            PixelBuffer frame(side, side);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    frame.at(x, y) = strip->at(left + x, y);
            clip.frames.push_back(std::move(frame));
        }
    }
    return clips;
}

bool hasVisiblePixels(const PixelBuffer& frame) {
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.at(x, y).a != 0) return true;
    return false;
}

// Compares the top-left 22×22 area, which is the whole of a cut frame.
int pixelsThatDiffer(const PixelBuffer& a, const PixelBuffer& b) {
    int count = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (!(a.at(x, y) == b.at(x, y))) ++count;
    return count;
}

TEST(ZibbleArt, ShipsEveryClipTheBotPlaysAtItsSizeAndRate) {
    const auto clips = loadShippedClips();
    for (const std::string& name : requiredNames()) {
        SCOPED_TRACE(name);
        const auto found = clips.find(name);
        // The trace names the clip, and the assertion ends the test at the first missing one.
        ASSERT_NE(found, clips.end()) << "missing clip";
        const Clip& clip = found->second;
        EXPECT_EQ(clip.fps, rate);
        ASSERT_GE(clip.frameCount, 1);
        // Fails when the strip was unreadable or mis-sized and so was cut into fewer frames than
        // declared.
        EXPECT_EQ(clip.frames.size(), static_cast<std::size_t>(clip.frameCount));
        for (std::size_t i = 0; i < clip.frames.size(); ++i)
            EXPECT_TRUE(hasVisiblePixels(clip.frames[i])) << "frame " << i << " is blank";
    }
    // The first rest frame's corner pixel must be fully clear.
    EXPECT_EQ(clips.at("rest").frames.front().at(0, 0).a, 0) << "the background must be transparent";
}

TEST(ZibbleArt, PixelsAreCrispAndFewColoured) {
    // Every pixel is either fully drawn or fully clear, so whole-number scaling keeps the art sharp, and the
    // whole set keeps to a small palette.
    std::set<std::tuple<int, int, int>> colours;
    // Half-clear pixels are counted per clip, but colours are gathered across all clips, so the
    // 16-colour limit is for the whole set.
    for (const auto& [name, clip] : loadShippedClips()) {
        int halfClear = 0;
        for (const PixelBuffer& frame : clip.frames)
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const Rgba pixel = frame.at(x, y);
                    if (pixel.a != 0 && pixel.a != 255) ++halfClear;
                    // Only fully opaque pixels count toward the palette; clear pixels may hold any
                    // RGB.
                    if (pixel.a == 255) colours.insert({pixel.r, pixel.g, pixel.b});
                }
        EXPECT_EQ(halfClear, 0) << name << " has half-clear pixels";
    }
    EXPECT_LE(colours.size(), 16u);
}

TEST(ZibbleArt, ClipLengthsFitWhatTheyAreFor) {
    // Loops 1 to 2 s, entries and exits 0.3 to 0.8 s, one-offs 0.8 to 2 s.
    const auto clips = loadShippedClips();
    // Uses the cut frame count and the required rate, not the clip's own fps: 36 frames are 1.5 s,
    // a valid loop; 12 frames are 0.5 s, a valid entry.
    auto seconds = [&](const std::string& name) { return clips.at(name).frames.size() / double(rate); };
    for (const std::string& base : shapesAndTrips) {
        SCOPED_TRACE(base);
        // count on a map is 0 or 1, so all three clips must exist before seconds() calls at(),
        // which would throw otherwise.
        ASSERT_TRUE(clips.count(base + "_in") && clips.count(base + "_loop") && clips.count(base + "_out"));
        EXPECT_GE(seconds(base + "_loop"), 1.0);
        EXPECT_LE(seconds(base + "_loop"), 2.0);
        for (const std::string& edge : {base + "_in", base + "_out"}) {
            EXPECT_GE(seconds(edge), 0.3) << edge;
            EXPECT_LE(seconds(edge), 0.8) << edge;
        }
    }
    for (const std::string& name : oneOffs) {
        ASSERT_TRUE(clips.count(name)) << name;
        EXPECT_GE(seconds(name), 0.8) << name;
        EXPECT_LE(seconds(name), 2.0) << name;
    }
}

TEST(ZibbleArt, ClipsJoinAtTheRestPoseAndLoopsRunOnSeamlessly) {
    const auto clips = loadShippedClips();
    ASSERT_TRUE(clips.count("rest") && !clips.at("rest").frames.empty());
    const PixelBuffer& rest = clips.at("rest").frames.front();
    // Between joined frames only small things may change (an eye, a drifting Z), never the pose itself.
    constexpr int smallChange = side * side / 10;
    for (const std::string& base : shapesAndTrips) {
        SCOPED_TRACE(base);
        ASSERT_TRUE(clips.count(base + "_in") && clips.count(base + "_loop") && clips.count(base + "_out"));
        const auto& in = clips.at(base + "_in").frames;
        const auto& loop = clips.at(base + "_loop").frames;
        const auto& out = clips.at(base + "_out").frames;
        ASSERT_FALSE(in.empty() || loop.empty() || out.empty());
        // Entry and exit ends must equal the rest frame pixel for pixel; joins inside a shape only
        // need to stay within smallChange.
        EXPECT_EQ(in.front(), rest) << "the entry starts at rest";
        EXPECT_EQ(out.back(), rest) << "the exit ends at rest";
        EXPECT_LE(pixelsThatDiffer(in.back(), loop.front()), smallChange) << "entry into loop";
        // The loop's last frame is compared with its first because the loop is replayed from the
        // start.
        EXPECT_LE(pixelsThatDiffer(loop.back(), loop.front()), smallChange) << "loop back to its start";
        EXPECT_LE(pixelsThatDiffer(loop.back(), out.front()), smallChange) << "loop into exit";
    }
    for (const std::string& name : oneOffs) {
        ASSERT_TRUE(clips.count(name)) << name;
        const auto& frames = clips.at(name).frames;
        ASSERT_FALSE(frames.empty()) << name;
        EXPECT_EQ(frames.front(), rest) << name << " starts at rest";
        EXPECT_EQ(frames.back(), rest) << name << " ends at rest";
    }
}

// Runs the generator with arguments, without a shell; its exit status.
int runProgram(const fs::path& program, const std::vector<std::string>& args) {
    // execv needs a null-terminated array of mutable char pointers, so the program path and
    // arguments are copied into locals that stay alive until execv runs.
    std::vector<char*> argv;
    std::string programText = program.string();
    argv.push_back(programText.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    // In the child, execv replaces the process; if it returns, _exit ends the child at once
    // without running the copied test process's exit handlers or destructors.
    if (child == 0) {
        execv(programText.c_str(), argv.data());
        _exit(127);
    }
    if (child < 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    // A child ended by a signal, like a failed fork or wait, reports -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    // The error_code overload makes a missing folder yield an empty set instead of throwing; only
    // names directly in the folder are collected.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(ZibbleArt, CommittedFramesAreWhatTheGeneratorDrawsAndItDrawsTheSameBytesEachTime) {
    const fs::path generator = buildFolder() / "zibble-art";
    ASSERT_TRUE(fs::exists(generator)) << generator << " is not built";

    // The process id keeps parallel runs apart, and removing first clears leftovers from an
    // earlier run with the same id.
    const fs::path scratch = fs::temp_directory_path() / ("zibble-art-test-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    ASSERT_EQ(runProgram(generator, {"--out", scratch.string()}), 0);

    const std::set<std::string> drawn = filesIn(scratch);
    // Only names are compared here; contents are compared below.
    EXPECT_EQ(drawn, filesIn(framesFolder()))
        << "the frames folder holds other files than the generator writes";
    // The index must match byte for byte; a strip must hold the same pixels (its bytes may differ only if the
    // PNG encoder itself changed).
    for (const std::string& name : drawn) {
        SCOPED_TRACE(name);
        constexpr const char* hint = "regenerate with: zibble-art --out resources/frames";
        // PNG strips are compared by decoded pixels, every other file byte for byte.
        if (fs::path(name).extension() == ".png") {
            const auto fresh = readPngFile(scratch / name);
            const auto committed = readPngFile(framesFolder() / name);
            ASSERT_TRUE(fresh && committed);
            EXPECT_TRUE(*fresh == *committed) << hint;
        } else {
            EXPECT_EQ(readRegularFile(scratch / name), readRegularFile(framesFolder() / name)) << hint;
        }
    }
    // A second run draws the very same bytes.
    const fs::path again = scratch / "again";
    ASSERT_EQ(runProgram(generator, {"--out", again.string()}), 0);
    for (const std::string& name : drawn)
        EXPECT_EQ(readRegularFile(scratch / name), readRegularFile(again / name)) << name;
    // Removing scratch also removes the "again" folder inside it.
    fs::remove_all(scratch);
}

TEST(ZibbleArt, GeneratorRefusesBadArguments) {
    const fs::path generator = buildFolder() / "zibble-art";
    ASSERT_TRUE(fs::exists(generator)) << generator << " is not built";
    // --help must succeed, while no arguments, an unknown option, --out without its folder, and a
    // preview with scale 0 must each exit nonzero.
    EXPECT_EQ(runProgram(generator, {"--help"}), 0);
    EXPECT_NE(runProgram(generator, {}), 0);
    EXPECT_NE(runProgram(generator, {"--frobnicate"}), 0);
    EXPECT_NE(runProgram(generator, {"--out"}), 0);
    EXPECT_NE(runProgram(generator, {"--preview", "/dev/null/x.png", "--scale", "0"}), 0);
}

}  // namespace
}  // namespace zibble
