#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random.h"
#include "util/frame.h"

namespace zibble::sheet {

// One row of the sheet: an animation (or the rest image, or the laptop images) under the name it is asked
// for by.
struct SheetRow {
    std::string name;
    FrameList frames;
};

// Every animation of the figure, one row each, in the library's order; the built ones once each, made with
// `random`.
std::vector<SheetRow> allRows(Random& random);

// The names `animationRow` knows, in sheet order.
std::vector<std::string> rowNames();

// The row of that name, or none.
std::optional<SheetRow> animationRow(std::string_view name, Random& random);

}  // namespace zibble::sheet
