// zibble-art: draws the Zibble Bot's clips and writes the frames folder the companion plays them from.

#include <charconv>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "clip_art.h"
#include "output.h"
#include "util/files.h"
#include "util/png.h"

namespace {

using namespace zibble;
using namespace zibble::art;

constexpr std::string_view usage =
    "usage: zibble-art [--out FOLDER] [--preview FILE [--scale N] [--per-row N] [--clip NAME]...] [--list]\n"
    "\n"
    "Draws the Zibble Bot's clips.\n"
    "  --out FOLDER    write frames.json and one PNG strip per clip into FOLDER\n"
    "                  (the shipped set lives in resources/frames)\n"
    "  --preview FILE  write a contact sheet: one row per clip, frames scaled up\n"
    "  --scale N       preview scale, 1 to 16 (default 4)\n"
    "  --per-row N     preview frames per row before wrapping, 1 to 96 (default 24)\n"
    "  --clip NAME     preview only this clip (may be repeated)\n"
    "  --list          print each clip's name, frame count and length\n"
    "  --help          show this help\n";

struct Options {
    std::optional<std::string> out, preview;
    int scale = 4, perRow = 24;
    std::set<std::string> only;
    bool list = false;
};

// Accepts the text only if all of it parses as a base-10 int within low..high inclusive, so "4x"
// fails because from_chars stops at 'x', and "17" fails a 1..16 range.
std::optional<int> parseInt(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Prints the message with the tool's prefix and returns exit status 2, so callers can write
// `return fail(...)`.
int fail(const std::string& message) {
    std::fprintf(stderr, "zibble-art: %s\n", message.c_str());
    return 2;
}

// encodePng signals an unencodable picture with an empty result, which is reported here as too
// large instead of writing an empty file.
bool writePng(const std::string& path, const PixelBuffer& pixels, std::string* error) {
    const std::vector<std::uint8_t> png = encodePng(pixels);
    if (png.empty()) {
        *error = "the picture is too large to encode";
        return false;
    }
    return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                               error);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Skips argv[0], the program name.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Checked before `i` is advanced, so it tells whether an option that takes a value has one
        // after it.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage.data(), stdout);
            return 0;
        }
        if (arg == "--list") {
            options.list = true;
            continue;
        }
        const bool takesValue =
            arg == "--out" || arg == "--preview" || arg == "--scale" || arg == "--per-row" || arg == "--clip";
        // Any argument that is neither a known flag nor consumed as a value ends the run,
        // including stray positional words.
        if (!takesValue) return fail("unknown argument '" + std::string(arg) + "' (see --help)");
        if (!hasValue) return fail(std::string(arg) + " needs a value (see --help)");
        // The next argument is taken as the value even if it looks like a flag, so "--out --list"
        // sets the folder to "--list".
        const std::string_view value = args[++i];
        if (arg == "--out") options.out = std::string(value);
        if (arg == "--preview") options.preview = std::string(value);
        // Repeated --clip names collect into a set, so duplicates count once.
        if (arg == "--clip") options.only.insert(std::string(value));
        if (arg == "--scale" || arg == "--per-row") {
            const auto number = arg == "--scale" ? parseInt(value, 1, 16) : parseInt(value, 1, 96);
            if (!number) return fail("bad value '" + std::string(value) + "' for " + std::string(arg));
            (arg == "--scale" ? options.scale : options.perRow) = *number;
        }
    }
    // At least one of --out, --preview or --list is needed; --clip, --scale and --per-row alone do
    // nothing.
    if (!options.out && !options.preview && !options.list) return fail("nothing to do (see --help)");

    const std::vector<ClipArt> clips = allClips();
    std::string error;
    // The folder is written first; if that fails, the listing and preview are skipped.
    if (options.out && !writeFramesFolder(*options.out, clips, &error)) return fail(error);
    if (options.list)
        for (const ClipArt& clip : clips)
            std::printf("%-16s %3zu frame%s  %.2f s\n", clip.name.c_str(), clip.frames.size(),
                        clip.frames.size() == 1 ? " " : "s",
                        static_cast<double>(clip.frames.size()) / framesPerSecond);
    if (options.preview) {
        std::vector<ClipArt> shown;
        for (const ClipArt& clip : clips)
            if (options.only.empty() || options.only.count(clip.name)) shown.push_back(clip);
        // Each matching clip adds one entry, so with distinct clip names fewer entries than
        // requested names means some name matched no clip.
        if (shown.size() < options.only.size())
            return fail("--clip names a clip that does not exist (see --list)");
        if (!writePng(*options.preview, previewSheet(shown, options.scale, options.perRow), &error))
            return fail(error);
    }
    return 0;
}
