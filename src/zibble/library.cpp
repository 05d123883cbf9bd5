#include "zibble/library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include <nlohmann/json.hpp>

#include "hosting/log.h"
#include "util/files.h"
#include "util/folders.h"
#include "util/png.h"

namespace zibble {

namespace {

using Json = nlohmann::json;

// The index is a few lines per clip; anything far larger is not one.
constexpr std::size_t maxIndexBytes = 8u << 20;

// The index must map every name to an object whose members are all numbers (never booleans or strings).
bool isValidIndex(const Json& index) {
    if (!index.is_object()) return false;
    for (const auto& [name, description] : index.items()) {
        if (!description.is_object()) return false;
        for (const auto& [key, value] : description.items()) {
            if (!value.is_number()) return false;
        }
    }
    return true;
}

// "frames" as a whole number, the fraction dropped; none when negative, not finite or beyond 64 bits.
std::optional<std::uint64_t> frameCount(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer()) {
        const std::int64_t n = value.get<std::int64_t>();
        if (n < 0) return std::nullopt;
        return static_cast<std::uint64_t>(n);
    }
    const double d = value.get<double>();
    if (!std::isfinite(d) || d < 0 || d >= 18446744073709551616.0) return std::nullopt;
    return static_cast<std::uint64_t>(std::trunc(d));
}

// Seconds per frame; none unless fps is finite and above 0.
std::optional<double> frameSeconds(const Json& value) {
    const double fps = value.get<double>();
    if (!std::isfinite(fps) || !(fps > 0)) return std::nullopt;
    const double secs = 1.0 / fps;
    if (!std::isfinite(secs)) return std::nullopt;
    return secs;
}

// A name that reads a file inside the frames folder and nowhere else.
bool isPlainFileName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// The part of strip from x to x + width (clipped to the strip), full height.
PixelBuffer cut(const PixelBuffer& strip, int x, int width) {
    PixelBuffer piece(width, strip.height());
    for (int y = 0; y < strip.height(); ++y)
        std::memcpy(piece.row(y), strip.row(y) + x, static_cast<std::size_t>(width) * sizeof(Rgba));
    return piece;
}

// The clip cut from a strip of square frames of the strip's height. Frames wholly outside the strip are
// left out; a frame partly inside keeps the part the strip holds.
FrameList clipFromStrip(const std::string& name, const PixelBuffer& strip, std::uint64_t frames,
                        double secs) {
    FrameList clip{name, {}};
    const std::uint64_t side = static_cast<std::uint64_t>(strip.height());
    const std::uint64_t width = static_cast<std::uint64_t>(strip.width());
    if (side == 0 || width == 0) return clip;
    // Frames past the strip's right edge hold nothing, so a huge count costs no time.
    const std::uint64_t count = std::min(frames, (width + side - 1) / side);
    clip.frames.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t x = i * side;
        const std::uint64_t pieceWidth = std::min(side, width - x);
        clip.frames.push_back(
            Frame{makePixelImage(ZibbleLibrary::pointSize,
                                 cut(strip, static_cast<int>(x), static_cast<int>(pieceWidth))),
                  secs});
    }
    return clip;
}

}  // namespace

ZibbleLibrary::ZibbleLibrary() : ZibbleLibrary(foldersFromEnvironment().resources) {}

ZibbleLibrary::ZibbleLibrary(const std::filesystem::path& resourcesFolder) : blank_(blankImage(pointSize)) {
    const std::filesystem::path framesFolder = resourcesFolder / "frames";
    const std::optional<std::string> text = readRegularFile(framesFolder / "frames.json", maxIndexBytes);
    Json index;
    if (text) index = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!text || index.is_discarded() || !isValidIndex(index)) {
        writeLog("no frames found in " + framesFolder.string());
        return;
    }
    for (const auto& [name, description] : index.items()) {
        const auto framesMember = description.find("frames");
        const auto fpsMember = description.find("fps");
        if (framesMember == description.end() || fpsMember == description.end()) continue;
        const std::optional<std::uint64_t> frames = frameCount(*framesMember);
        const std::optional<double> secs = frameSeconds(*fpsMember);
        if (!frames || !secs || !isPlainFileName(name)) continue;
        const std::optional<PixelBuffer> strip = readPngFile(framesFolder / (name + ".png"));
        if (!strip) continue;
        clips_.emplace(name, clipFromStrip(name, *strip, *frames, *secs));
    }
}

FrameList ZibbleLibrary::clip(const std::string& name) const {
    const auto found = clips_.find(name);
    if (found == clips_.end()) return FrameList{name, {}};
    return found->second;
}

ImageRef ZibbleLibrary::restImage() const {
    const auto rest = clips_.find("rest");
    if (rest == clips_.end() || rest->second.empty()) return blank_;
    return rest->second.frames.front().image;
}

FrameList ZibbleLibrary::still(double secs) const {
    return FrameList{"still", {Frame{restImage(), secs}}};
}

FrameList ZibbleLibrary::loop(const std::string& name, double seconds) const {
    const auto found = clips_.find(name + "_loop");
    if (found == clips_.end() || found->second.empty()) return still(seconds);
    const std::vector<Frame>& frames = found->second.frames;
    const double length = static_cast<double>(frames.size()) / 24.0;
    const double wanted = std::round(seconds / length);
    const std::size_t most = std::max<std::size_t>(1, maxLoopFrames / frames.size());
    // Not a number, or below 1, plays once.
    const std::size_t reps =
        wanted >= 1 ? static_cast<std::size_t>(std::min(wanted, static_cast<double>(most))) : 1;
    FrameList result{name + "_loop", {}};
    result.frames.reserve(reps * frames.size());
    for (std::size_t r = 0; r < reps; ++r)
        result.frames.insert(result.frames.end(), frames.begin(), frames.end());
    return result;
}

}  // namespace zibble
