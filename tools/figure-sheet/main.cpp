// figure-sheet: draws the Mornix guy's animations into a PNG so that people can look at them.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "catalogue.h"
#include "figure/look.h"
#include "figure/pose.h"
#include "label_font.h"
#include "util/files.h"
#include "util/png.h"
#include "util/seeded_random.h"

namespace zibble::sheet {
namespace {

// Printed to stdout for --help and to stderr after any command-line error.
constexpr std::string_view usage =
    "Usage: figure-sheet [--scale S] [--look LOOK] [--seed N] (--all | --animation NAME [--frame K]) "
    "OUT.png\n"
    "       figure-sheet --list\n"
    "\n"
    "Draws the Mornix guy's animations into a PNG.\n"
    "\n"
    "  --all             every animation, one row each in the library's order, frames left to right on a\n"
    "                    dark grey background, the name on the left (default scale 2)\n"
    "  --animation NAME  one animation as a row (default scale 4)\n"
    "  --frame K         with --animation: only frame K (from 0), dressed with the look, transparent where\n"
    "                    the figure draws nothing; at scale 4 the PNG is 170 x 115 pixels\n"
    "  --scale S         device pixels per point, more than 0 and at most 16\n"
    "  --look LOOK       what the figure wears, comma-separated: hat=party or hat=nightcap, headphones,\n"
    "                    redness=N (N from 0 to 3)\n"
    "  --seed N          seed of the random choices of the built animations (default 1)\n"
    "  --list            print the animation names and exit\n"
    "  -h, --help        print this help and exit\n";

// Filled in by parseOptions. When scale stays unset, run picks 2 for --all and 4 for --animation.
struct Options {
    std::optional<double> scale;
    Look look;
    std::uint64_t seed = 1;
    bool all = false;
    std::optional<std::string> animation;
    std::optional<int> frame;
    std::optional<std::string> output;
    // help and list skip the mode and output checks in parseOptions.
    bool list = false;
    bool help = false;
};

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || text.empty()) return std::nullopt;
    return value;
}

// Sets error and returns none on a word it does not know.
std::optional<Look> parseLook(std::string_view text, std::string& error) {
    // Items are applied in order onto a default Look, so a later hat item replaces an earlier one,
    // and an empty text returns the default.
    Look look;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // After the last item the remaining text becomes empty, which ends the loop. A trailing
        // comma also leaves it empty and is accepted, but an empty item between two commas falls
        // through to the unknown-look error.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item == "hat=party") {
            look.hat = Hat::party;
        } else if (item == "hat=nightcap") {
            look.hat = Hat::nightcap;
        } else if (item == "headphones") {
            look.headphones = true;
        } else if (item.starts_with("redness=")) {
            // substr(8) skips the eight characters of "redness=".
            const std::optional<int> redness = parseNumber<int>(item.substr(8));
            if (!redness || *redness < 0 || *redness > 3) {
                error =
                    "redness must be a whole number from 0 to 3, not '" + std::string(item.substr(8)) + "'";
                return std::nullopt;
            }
            look.redness = *redness;
        } else {
            error = "unknown look '" + std::string(item) +
                    "' (expected hat=party, hat=nightcap, headphones or redness=N)";
            return std::nullopt;
        }
    }
    return look;
}

// Sets error and returns none when the command line makes no sense.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options options;
    // Skips argv[0], the program name.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Consumes the following argument by advancing i, so a value is never read again as an
        // option. It takes the next word even when that word starts with '-', so "--seed --all"
        // fails as a bad seed. If no word is left, it sets error.
        const auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) {
                error = std::string(arg) + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--list") {
            options.list = true;
        } else if (arg == "--all") {
            options.all = true;
        } else if (arg == "--scale") {
            const auto text = value();
            if (!text) return std::nullopt;
            const std::optional<double> scale = parseNumber<double>(*text);
            // The negated comparison also rejects NaN, which from_chars parses from "nan";
            // infinity fails the upper bound.
            if (!scale || !(*scale > 0) || *scale > 16) {
                error =
                    "--scale must be a number more than 0 and at most 16, not '" + std::string(*text) + "'";
                return std::nullopt;
            }
            options.scale = *scale;
        } else if (arg == "--look") {
            const auto text = value();
            if (!text) return std::nullopt;
            const std::optional<Look> look = parseLook(*text, error);
            if (!look) return std::nullopt;
            options.look = *look;
        } else if (arg == "--seed") {
            const auto text = value();
            if (!text) return std::nullopt;
            // Unsigned parsing rejects negative seeds and accepts values up to 2^64 − 1.
            const std::optional<std::uint64_t> seed = parseNumber<std::uint64_t>(*text);
            if (!seed) {
                error = "--seed must be a whole number, not '" + std::string(*text) + "'";
                return std::nullopt;
            }
            options.seed = *seed;
        } else if (arg == "--animation") {
            const auto text = value();
            if (!text) return std::nullopt;
            // Repeating an option keeps its last value.
            options.animation = std::string(*text);
        } else if (arg == "--frame") {
            const auto text = value();
            if (!text) return std::nullopt;
            const std::optional<int> frame = parseNumber<int>(*text);
            if (!frame || *frame < 0) {
                error = "--frame must be a whole number from 0, not '" + std::string(*text) + "'";
                return std::nullopt;
            }
            options.frame = *frame;
        } else if (arg.starts_with("-") && arg != "-") {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else if (options.output) {
            error = "more than one output file given";
            return std::nullopt;
        } else {
            options.output = std::string(arg);
        }
    }
    // So "--list" alone needs neither a mode nor an output file.
    if (options.help || options.list) return options;
    // The two are equal exactly when both or neither is given, so this demands exactly one of
    // --all and --animation.
    if (options.all == options.animation.has_value()) {
        error = "give either --all or --animation NAME";
        return std::nullopt;
    }
    if (options.frame && !options.animation) {
        error = "--frame needs --animation";
        return std::nullopt;
    }
    if (!options.output) {
        error = "no output file given";
        return std::nullopt;
    }
    return options;
}

constexpr Rgba background{38, 38, 38, 255};
constexpr Rgba labelColour{200, 200, 200, 255};

int pixelsFor(double points, double scale) {
    // Truncates toward zero: 10.3 points at scale 3 is 30.9, which gives 30 pixels.
    return static_cast<int>(std::trunc(points * scale));
}

// Rows of frames on a dark grey background, each row's name on the left.
PixelBuffer drawSheet(const std::vector<SheetRow>& rows, const Look& look, double scale) {
    // Every frame gets a cell of the full canvas size at this scale, whatever its content.
    const int cellWidth = pixelsFor(canvasSize.width, scale),
              cellHeight = pixelsFor(canvasSize.height, scale);
    // At least 2 pixels, growing with the whole part of the scale: scale 2.5 gives 2, and 4 gives
    // 4.
    const int gap = std::max(2, static_cast<int>(scale));
    // Font dot is half the scale, truncated, and at least 1: scale 1.5 gives 1, and 4 gives 2.
    const int dot = std::max(1, static_cast<int>(scale / 2));
    int labelColumn = 0;
    std::size_t longest = 0;
    for (const SheetRow& row : rows) {
        labelColumn = std::max(labelColumn, labelWidth(row.name, dot));
        longest = std::max(longest, row.frames.size());
    }
    // The label column is the widest label plus a gap on each side.
    labelColumn += 2 * gap;
    // Sized for the longest row: for example, a label column of 60, 3 frames, cells 50 wide and
    // gap 2 give 60 + 3 × 52 + 2 = 218. Shorter rows leave background to their right.
    const int width = labelColumn + static_cast<int>(longest) * (cellWidth + gap) + gap;
    // Each row takes one cell height plus a gap, with an extra gap above the first row.
    const int height = static_cast<int>(rows.size()) * (cellHeight + gap) + gap;
    PixelBuffer sheet(width, height);
    sheet.fill(background);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int top = gap + static_cast<int>(r) * (cellHeight + gap);
        // Centres the label vertically in the row, (cellHeight − 5·dot)/2 below the row's top.
        drawLabel(sheet, rows[r].name, gap, top + (cellHeight - labelHeight(dot)) / 2, dot, labelColour);
        for (std::size_t f = 0; f < rows[r].frames.size(); ++f) {
            // Each frame is dressed with the look, rasterized to the cell size, then blended over
            // the grey, so its transparent parts show the background.
            const ImageRef dressed = applyLook(rows[r].frames.frames[f].image, look);
            const PixelBuffer pixels = rasterize(*dressed, cellWidth, cellHeight);
            const int left = labelColumn + static_cast<int>(f) * (cellWidth + gap);
            for (int y = 0; y < cellHeight; ++y)
                for (int x = 0; x < cellWidth; ++x)
                    sheet.at(left + x, top + y) = blendOver(sheet.at(left + x, top + y), pixels.at(x, y));
        }
    }
    return sheet;
}

bool writePng(const std::string& path, const PixelBuffer& pixels) {
    const std::vector<std::uint8_t> bytes = encodePng(pixels);
    // An empty encoder result is treated as failure.
    if (bytes.empty()) {
        std::fprintf(stderr, "figure-sheet: could not encode a %d x %d picture as PNG\n", pixels.width(),
                     pixels.height());
        // Both failure paths report to stderr and return false, which run turns into exit code 1.
        return false;
    }
    std::string error;
    // Views the byte vector as chars without copying, to fit the string_view parameter.
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!writeFileAtomically(path, data, &error)) {
        std::fprintf(stderr, "figure-sheet: cannot write %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

void printRow(const SheetRow& row) {
    // Prints the name left-aligned in 18 columns, then the frame count and the list's totalSeconds
    // to three decimals.
    std::printf("%-18s %3zu frames %7.3f s\n", row.name.c_str(), row.frames.size(),
                row.frames.totalSeconds());
}

// Exit codes: 2 for a bad command line, 1 for an unknown animation, an absent frame or a failed
// write, and 0 otherwise.
int run(int argc, char** argv) {
    std::string error;
    const std::optional<Options> parsed = parseOptions(argc, argv, error);
    if (!parsed) {
        // usage.data() works as a C string here because the view covers a whole string literal,
        // which ends in a null.
        std::fprintf(stderr, "figure-sheet: %s\n%s", error.c_str(), usage.data());
        return 2;
    }
    const Options& options = *parsed;
    if (options.help) {
        std::fputs(usage.data(), stdout);
        return 0;
    }
    if (options.list) {
        for (const std::string& name : rowNames())
            std::puts(name.c_str());
        return 0;
    }

    // One generator per run. In --all mode it is shared across all rows in rowNames order, so a
    // built row's draws depend on which rows came before it.
    SeededRandom random(options.seed);
    if (options.all) {
        const std::vector<SheetRow> rows = allRows(random);
        for (const SheetRow& row : rows)
            printRow(row);
        // A per-row summary goes to stdout before the sheet is written.
        return writePng(*options.output, drawSheet(rows, options.look, options.scale.value_or(2))) ? 0 : 1;
    }

    const std::optional<SheetRow> row = animationRow(*options.animation, random);
    if (!row) {
        std::fprintf(stderr, "figure-sheet: no animation named '%s' (figure-sheet --list shows the names)\n",
                     options.animation->c_str());
        return 1;
    }
    const double scale = options.scale.value_or(4);
    if (!options.frame) {
        printRow(*row);
        // A single animation still goes through drawSheet as a one-row sheet, so it gets the grey
        // background, the gaps and its label.
        return writePng(*options.output, drawSheet({*row}, options.look, scale)) ? 0 : 1;
    }
    const std::size_t k = static_cast<std::size_t>(*options.frame);
    // parseOptions already rejected negative frames, so only the upper end is checked: a 6-frame
    // row accepts 0 to 5.
    if (k >= row->frames.size()) {
        std::fprintf(stderr, "figure-sheet: %s has %zu frames, numbered 0 to %zu; there is no frame %d\n",
                     row->name.c_str(), row->frames.size(), row->frames.size() - 1, *options.frame);
        return 1;
    }
    const ImageRef dressed = applyLook(row->frames.frames[k].image, options.look);
    // A single frame skips drawSheet and goes through rasterizeAtScale, so it has no background,
    // label or gaps, and undrawn pixels stay transparent.
    return writePng(*options.output, rasterizeAtScale(*dressed, scale)) ? 0 : 1;
}

}  // namespace
}  // namespace zibble::sheet

int main(int argc, char** argv) {
    return zibble::sheet::run(argc, argv);
}
