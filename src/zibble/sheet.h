#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "util/frame.h"
#include "util/pixels.h"

namespace zibble {

class ZibbleLibrary;

// The sprite sheet of every clip: rows of 30 cells of 56 x 56 pixels on black. Clips stand one under the
// other in byte order of their names, each starting a fresh row; every fourth frame (0, 4, 8, ...) is drawn,
// so a clip takes ceil(count / 120) rows and an empty clip none.
inline constexpr int sheetCellSide = 56;
inline constexpr int sheetColumns = 30;
inline constexpr int sheetWidth = sheetCellSide * sheetColumns;  // 1680
inline constexpr std::size_t sheetFrameStep = 4;

// Where one sampled frame goes.
struct SheetCell {
    const Frame* frame = nullptr;
    int row = 0;
    int column = 0;
};

struct SheetLayout {
    std::size_t totalRows = 0;
    std::vector<SheetCell> cells;
};

// The cells of the clips' sampled frames, in drawing order.
SheetLayout sheetLayout(const std::map<std::string, FrameList>& clips);

// The sheet's pixels: opaque black with each sampled frame scaled into its cell (nearest neighbour) and
// blended over it. None when there is no row (no clip with a frame) or the sheet would be taller than a PNG
// side may be (maxPngSide); nothing large is allocated then.
std::optional<PixelBuffer> composeSheet(const std::map<std::string, FrameList>& clips);

struct SheetResult {
    bool ok = false;
    std::string error;  // why it failed, for a message; empty when ok
};

// Composes the sheet of library, encodes it as PNG and writes it to path atomically: on failure no file,
// partial or whole, is left at path.
SheetResult writeSheet(const ZibbleLibrary& library, const std::filesystem::path& path);

}  // namespace zibble
