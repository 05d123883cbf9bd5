/*
 * Grid tools for building images letter by letter, with '.' as the empty cell: fill rectangles,
 * overlay grids, stamp sprites, shift rows, close eyes, draw lines, scatter puffs and paint
 * clouds. Most helpers take a Grid by value or copy it and return the changed copy, so they can be
 * chained without touching their inputs.
 */
#include "figure/grid_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "figure/tables.h"

namespace zibble {

namespace {

// Circles that cloudGrid paints as one union.
constexpr std::array<CloudCircle, 5> smallCloud{{
    {9, 8, 3},
    {14, 4, 2.5},
    {13, 15, 3},
    {18, 10, 2.5},
    {17, 20, 2},
}};

constexpr std::array<CloudCircle, 8> bigCloud{{
    {7, 7, 4.5},
    {11, 3, 4},
    {11, 13, 5},
    {16, 5, 4.5},
    {15, 18, 5},
    {19, 11, 4},
    {8, 16, 3.5},
    {19, 22, 3},
}};

}  // namespace

Grid blankGrid() {
    return Grid{};
}

// Both ends are inclusive; a start past its end writes nothing.
void fillCells(Grid& grid, int rowFrom, int rowTo, int columnFrom, int columnTo, char letter) {
    for (int r = rowFrom; r <= rowTo; ++r)
        for (int c = columnFrom; c <= columnTo; ++c)
            grid.set(r, c, letter);
}

// Later grids win wherever their cell is not '.'; an empty list gives a blank grid.
Grid layer(std::initializer_list<Grid> grids) {
    Grid result = blankGrid();
    for (const Grid& g : grids)
        for (int r = 0; r < gridRows; ++r)
            for (int c = 0; c < gridColumns; ++c)
                if (g.cells[r][c] != '.') result.cells[r][c] = g.cells[r][c];
    return result;
}

// Sprite row i lands on grid row row + i, and the sprite's '.' cells leave the grid unchanged.
Grid stamp(Grid grid, std::span<const std::string_view> sprite, int row, int column) {
    for (std::size_t i = 0; i < sprite.size(); ++i) {
        for (std::size_t j = 0; j < sprite[i].size(); ++j) {
            if (sprite[i][j] == '.') continue;
            grid.set(row + static_cast<int>(i), column + static_cast<int>(j), sprite[i][j]);
        }
    }
    return grid;
}

// Negative k is clipped to 0 (an unchanged copy) and k ≥ gridRows to an all-blank grid; the bottom
// k rows become blank.
Grid shiftUp(const Grid& grid, int k) {
    k = std::clamp(k, 0, gridRows);
    Grid result = blankGrid();
    for (int i = 0; i + k < gridRows; ++i)
        result.cells[i] = grid.cells[i + k];
    return result;
}

Grid blinkGrid(const Grid& grid) {
    Grid result = grid;
    // Reading from the original grid means a column of three 'E' cells becomes X, X, E: only the
    // lowest eye cell of each column stays open.
    for (int r = 0; r + 1 < gridRows; ++r)
        for (int c = 0; c < gridColumns; ++c)
            if (grid.cells[r][c] == 'E' && grid.cells[r + 1][c] == 'E') result.cells[r][c] = 'X';
    return result;
}

Grid drawLine(Grid grid, int r0, int c0, int r1, int c1, char letter) {
    const int dr = r1 - r0, dc = c1 - c0;
    const int n = std::max(std::abs(dr), std::abs(dc));
    // m is 1 for a single point, avoiding a division by zero. From (0,0) to (1,4), n = 4 and the
    // rows 0, 0.25, 0.5, 0.75, 1 round to 0, 0, 1, 1, 1.
    const int m = n == 0 ? 1 : n;
    for (int i = 0; i <= n; ++i) {
        // i·Δ is an exact integer, so a position that lies half-way is exactly x.5 and rounds away from zero.
        const double row = r0 + static_cast<double>(i * dr) / m;
        const double column = c0 + static_cast<double>(i * dc) / m;
        grid.set(static_cast<int>(std::round(row)), static_cast<int>(std::round(column)), letter);
    }
    return grid;
}

Grid sparkles(std::span<const GridCell> cells) {
    Grid grid = blankGrid();
    for (const GridCell& cell : cells)
        grid = stamp(grid, puffSprite, cell.row, cell.column);
    return grid;
}

Grid cloudGrid(bool big) {
    const std::span<const CloudCircle> circles =
        big ? std::span<const CloudCircle>(bigCloud) : std::span<const CloudCircle>(smallCloud);
    Grid grid = blankGrid();
    for (int r = 0; r < gridRows; ++r) {
        for (int c = 0; c < gridColumns; ++c) {
            for (const CloudCircle& circle : circles) {
                const double dr = r - circle.row, dc = c - circle.column;
                // A cell belongs to a circle when its distance from the centre is at most the
                // radius.
                if (circle.radius * circle.radius < dr * dr + dc * dc) continue;
                // The upper-left part of each circle catches the light.
                grid.set(r, c, (dc < 0 && dr < -0.3 * circle.radius) ? 'I' : 'G');
            }
        }
    }
    return grid;
}

}  // namespace zibble
