/*
 * Turns drawn clips into files and pictures. stripOf copies each frameSide-square frame side by
 * side into one wide buffer. writeFramesFolder PNG-encodes every strip and writes it, then writes
 * the name-sorted index from indexJson last. previewSheet separately lays frames out scaled on a
 * gap-separated grid for viewing.
 */
#include "output.h"

#include <algorithm>
#include <system_error>

#include "util/files.h"
#include "util/png.h"

namespace zibble::art {
namespace {

// Views the encoded bytes as chars without copying, as writeFileAtomically takes them.
std::string_view bytesOf(const std::vector<std::uint8_t>& data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

}  // namespace

PixelBuffer stripOf(const ClipArt& clip) {
    // Frame i starts at x = i * frameSide, so three frames give a strip 3 * frameSide wide and one
    // frame high.
    PixelBuffer strip(frameSide * static_cast<int>(clip.frames.size()), frameSide);
    for (std::size_t i = 0; i < clip.frames.size(); ++i)
        for (int y = 0; y < frameSide; ++y)
            for (int x = 0; x < frameSide; ++x)
                strip.at(static_cast<int>(i) * frameSide + x, y) = clip.frames[i].at(x, y);
    return strip;
}

std::string indexJson(const std::vector<ClipArt>& clips) {
    // Sorts pointers, not copies, so output order is by name whatever order allClips returns;
    // names go into the JSON unescaped.
    std::vector<const ClipArt*> sorted;
    for (const ClipArt& clip : clips)
        sorted.push_back(&clip);
    std::sort(sorted.begin(), sorted.end(),
              [](const ClipArt* a, const ClipArt* b) { return a->name < b->name; });
    std::string json = "{\n";
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        json += "  \"" + sorted[i]->name + "\": {\"frames\": " + std::to_string(sorted[i]->frames.size()) +
                ", \"fps\": " + std::to_string(framesPerSecond) + "}";
        // Every entry but the last gets a comma.
        json += i + 1 < sorted.size() ? ",\n" : "\n";
    }
    json += "}\n";
    return json;
}

bool writeFramesFolder(const std::filesystem::path& folder, const std::vector<ClipArt>& clips,
                       std::string* error) {
    std::error_code ec;
    // The error_code overload reports failure instead of throwing, and an existing folder is not
    // an error.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    for (const ClipArt& clip : clips) {
        const std::vector<std::uint8_t> png = encodePng(stripOf(clip));
        if (png.empty()) {
            if (error) *error = "cannot encode the strip of " + clip.name;
            return false;
        }
        // Stops at the first failed strip, leaving strips already written and no new index.
        if (!writeFileAtomically(folder / (clip.name + ".png"), bytesOf(png), error)) return false;
    }
    return writeFileAtomically(folder / "frames.json", indexJson(clips), error);
}

PixelBuffer previewSheet(const std::vector<ClipArt>& clips, int scale, int perRow) {
    constexpr int gap = 2;
    // Each cell is a scaled frame plus one gap; the sheet has an extra gap on its left and top
    // edges.
    const int cell = frameSide * scale + gap;
    int rows = 0;
    std::size_t widest = 1;
    for (const ClipArt& clip : clips) {
        // A clip with no frames still takes one row, and widest starts at 1 so the sheet is never
        // zero wide.
        const int count = std::max(1, static_cast<int>(clip.frames.size()));
        // Rounds up: 30 frames with perRow 24 take 2 rows.
        rows += (count + perRow - 1) / perRow;
        widest = std::max(widest, std::min(clip.frames.size(), static_cast<std::size_t>(perRow)));
    }
    PixelBuffer sheet(gap + cell * static_cast<int>(widest), gap + cell * rows);
    sheet.fill({44, 46, 56, 255});
    int row = 0;
    for (const ClipArt& clip : clips) {
        for (std::size_t i = 0; i < clip.frames.size(); ++i) {
            // Frame 25 with perRow 24 goes to column 1 of the clip's second row.
            const int left = gap + cell * (static_cast<int>(i) % perRow);
            const int top = gap + cell * (row + static_cast<int>(i) / perRow);
            for (int y = 0; y < frameSide * scale; ++y)
                for (int x = 0; x < frameSide * scale; ++x) {
                    // Nearest-neighbour scaling: each source pixel fills a scale-by-scale block.
                    const Rgba pixel = clip.frames[i].at(x / scale, y / scale);
                    // Transparent pixels are drawn near-black so each frame's square shows against
                    // the background fill.
                    sheet.at(left + x, top + y) = pixel.a == 0 ? Rgba{8, 8, 12, 255} : pixel;
                }
        }
        // Advances by the same row count used when sizing the sheet, keeping the two loops in
        // step.
        row += (std::max(1, static_cast<int>(clip.frames.size())) + perRow - 1) / perRow;
    }
    return sheet;
}

}  // namespace zibble::art
