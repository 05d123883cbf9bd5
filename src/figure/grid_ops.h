#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "figure/pose.h"

namespace zibble {

// Grids are the character grids of pose.h: "." is empty; every other letter, "E" (an eye) included, counts
// as drawn when grids are combined, so an "E" punches a see-through hole into whatever lies beneath it.

// A top-left cell of the grid.
struct GridCell {
    int row = 0;
    int column = 0;
};

// A circle for cloudGrid: centre cell and radius in cells.
struct CloudCircle {
    double row = 0;
    double column = 0;
    double radius = 0;
};

// A grid of "." only.
Grid blankGrid();

// Sets rows rowFrom…rowTo, columns columnFrom…columnTo (both ends included) to letter; cells outside the
// grid are skipped.
void fillCells(Grid& grid, int rowFrom, int rowTo, int columnFrom, int columnTo, char letter);

// The grids laid over each other in argument order: every cell that is not "." covers what lies below.
Grid layer(std::initializer_list<Grid> grids);

// Copies every sprite cell that is not "." to (row + i, column + j); cells past the bottom or the right
// edge are dropped. Positions are never negative.
Grid stamp(Grid grid, std::span<const std::string_view> sprite, int row, int column);

// Moves the picture up by k rows (0 ≤ k ≤ 23); the bottom k rows become blank.
Grid shiftUp(const Grid& grid, int k);

// Closes two-row eyes to a one-row slit at their bottom: in rows 0–21 every "E" with an "E" directly below
// it becomes "X". Row 22 never changes; a grid without eyes comes back unchanged.
Grid blinkGrid(const Grid& grid);

// A line of letter cells from (r0, c0) to (r1, c1): max(|Δr|, |Δc|) + 1 cells, each position rounded to the
// nearest cell with halves away from zero; cells outside the grid are skipped.
Grid drawLine(Grid grid, int r0, int c0, int r1, int c1, char letter);

// A blank grid with a puff stamped at each listed top-left cell, in order.
Grid sparkles(std::span<const GridCell> cells);

// A cloud of overlapping grey circles with white upper-left highlights: the small or the big one.
Grid cloudGrid(bool big);

}  // namespace zibble
