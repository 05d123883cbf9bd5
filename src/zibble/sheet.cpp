/*
 * Lays out and renders the sprite sheet. sheetLayout walks the clips in map order, takes every
 * sheetFrameStep-th frame and places the samples row by row from the clip's first fresh row.
 * composeSheet and writeSheet each recompute that layout. writeSheet checks the layout first so it
 * can report an exact reason, then composes, encodes to PNG and writes the file atomically.
 */
#include "zibble/sheet.h"

#include <string_view>

#include "util/files.h"
#include "util/png.h"
#include "util/surface.h"
#include "zibble/library.h"

namespace zibble {

SheetLayout sheetLayout(const std::map<std::string, FrameList>& clips) {
    SheetLayout layout;
    for (const auto& [name, clip] : clips) {
        const std::size_t count = clip.frames.size();
        // For example, 9 frames at step 4 give u = 0, 1, 2 (frames 0, 4, 8), so 3 cells. The row
        // count below is (9 + 119) / 120 = 1.
        for (std::size_t u = 0; u * sheetFrameStep < count; ++u) {
            // Cells point into the frames of the map passed in, so that map must outlive the
            // layout.
            layout.cells.push_back(SheetCell{&clip.frames[u * sheetFrameStep],
                                             static_cast<int>(layout.totalRows + u / sheetColumns),
                                             static_cast<int>(u % sheetColumns)});
        }
        const std::size_t perRow = sheetFrameStep * sheetColumns;
        layout.totalRows += (count + perRow - 1) / perRow;
    }
    return layout;
}

std::optional<PixelBuffer> composeSheet(const std::map<std::string, FrameList>& clips) {
    const SheetLayout layout = sheetLayout(clips);
    // Both limits are checked before the pixel buffer is allocated. The height limit is maxPngSide
    // divided by the cell side, rounded down.
    if (layout.totalRows == 0 || layout.totalRows > static_cast<std::size_t>(maxPngSide / sheetCellSide))
        return std::nullopt;
    PixelBuffer sheet(sheetWidth, static_cast<int>(layout.totalRows) * sheetCellSide);
    sheet.fill(Rgba{0, 0, 0, 255});
    // One point per pixel, so cells are placed in pixels.
    Surface surface(sheet,
                    PointSize{static_cast<double>(sheet.width()), static_cast<double>(sheet.height())});
    for (const SheetCell& cell : layout.cells) {
        // A frame without an image leaves its cell opaque black.
        if (!cell.frame->image) continue;
        surface.drawImage(*cell.frame->image,
                          Rect{static_cast<double>(cell.column * sheetCellSide),
                               static_cast<double>(cell.row * sheetCellSide), sheetCellSide, sheetCellSide});
    }
    return sheet;
}

SheetResult writeSheet(const ZibbleLibrary& library, const std::filesystem::path& path) {
    const SheetLayout layout = sheetLayout(library.clips());
    // These checks repeat the ones in composeSheet so that the caller gets a specific message. A
    // nullopt from composeSheet is only reported generically.
    if (layout.totalRows == 0) return {false, "the library holds no frames to draw"};
    if (layout.totalRows > static_cast<std::size_t>(maxPngSide / sheetCellSide))
        return {false, "the sheet would be " + std::to_string(layout.totalRows * sheetCellSide) +
                           " pixels high, more than " + std::to_string(maxPngSide)};
    const std::optional<PixelBuffer> sheet = composeSheet(library.clips());
    if (!sheet) return {false, "the sheet could not be composed"};
    const std::vector<std::uint8_t> png = encodePng(*sheet);
    if (png.empty()) return {false, "the sheet could not be encoded as PNG"};
    std::string error;
    if (!writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                             &error))
        return {false, error};
    return {true, {}};
}

}  // namespace zibble
