/*
 * Draws short text labels with a built-in 3 × 5 bitmap font. Each glyph is five strings of three
 * cells, with 'X' marking a lit cell. glyphFor upper-cases a character and finds its glyph by
 * linear search, falling back to a box. drawLabel turns each lit cell into a dot × dot square.
 * Every character advances 4 cells (3 for the glyph plus 1 blank column), and labelWidth and
 * labelHeight use the same numbers, so callers can size a layout before drawing.
 */
#include "label_font.h"

#include <array>
#include <cctype>

namespace zibble::sheet {

namespace {

struct Glyph {
    char letter;
    std::array<std::string_view, 5> rows;
};

// Letters are stored upper-case only, because glyphFor upper-cases its input before searching.
constexpr Glyph glyphs[] = {
    {'A', {".X.", "X.X", "XXX", "X.X", "X.X"}}, {'B', {"XX.", "X.X", "XX.", "X.X", "XX."}},
    {'C', {".XX", "X..", "X..", "X..", ".XX"}}, {'D', {"XX.", "X.X", "X.X", "X.X", "XX."}},
    {'E', {"XXX", "X..", "XX.", "X..", "XXX"}}, {'F', {"XXX", "X..", "XX.", "X..", "X.."}},
    {'G', {".XX", "X..", "X.X", "X.X", ".XX"}}, {'H', {"X.X", "X.X", "XXX", "X.X", "X.X"}},
    {'I', {"XXX", ".X.", ".X.", ".X.", "XXX"}}, {'J', {"..X", "..X", "..X", "X.X", ".X."}},
    {'K', {"X.X", "X.X", "XX.", "X.X", "X.X"}}, {'L', {"X..", "X..", "X..", "X..", "XXX"}},
    {'M', {"X.X", "XXX", "XXX", "X.X", "X.X"}}, {'N', {"XX.", "X.X", "X.X", "X.X", "X.X"}},
    {'O', {".X.", "X.X", "X.X", "X.X", ".X."}}, {'P', {"XX.", "X.X", "XX.", "X..", "X.."}},
    {'Q', {".X.", "X.X", "X.X", "XX.", ".XX"}}, {'R', {"XX.", "X.X", "XX.", "X.X", "X.X"}},
    {'S', {".XX", "X..", ".X.", "..X", "XX."}}, {'T', {"XXX", ".X.", ".X.", ".X.", ".X."}},
    {'U', {"X.X", "X.X", "X.X", "X.X", "XXX"}}, {'V', {"X.X", "X.X", "X.X", "X.X", ".X."}},
    {'W', {"X.X", "X.X", "XXX", "XXX", "X.X"}}, {'X', {"X.X", "X.X", ".X.", "X.X", "X.X"}},
    {'Y', {"X.X", "X.X", ".X.", ".X.", ".X."}}, {'Z', {"XXX", "..X", ".X.", "X..", "XXX"}},
    {'0', {"XXX", "X.X", "X.X", "X.X", "XXX"}}, {'1', {".X.", "XX.", ".X.", ".X.", "XXX"}},
    {'2', {"XX.", "..X", ".X.", "X..", "XXX"}}, {'3', {"XX.", "..X", ".X.", "..X", "XX."}},
    {'4', {"X.X", "X.X", "XXX", "..X", "..X"}}, {'5', {"XXX", "X..", "XX.", "..X", "XX."}},
    {'6', {".XX", "X..", "XXX", "X.X", "XXX"}}, {'7', {"XXX", "..X", ".X.", ".X.", ".X."}},
    {'8', {"XXX", "X.X", "XXX", "X.X", "XXX"}}, {'9', {"XXX", "X.X", "XXX", "..X", "XX."}},
    {'-', {"...", "...", "XXX", "...", "..."}}, {' ', {"...", "...", "...", "...", "..."}},
};

// Returned for every character absent from the table; its letter field is never matched against
// anything.
constexpr Glyph unknownGlyph{'?', {"XXX", "X.X", "X.X", "X.X", "XXX"}};

const Glyph& glyphFor(char letter) {
    // Casting to unsigned char first keeps std::toupper defined for chars with negative values.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const Glyph& glyph : glyphs)
        if (glyph.letter == upper) return glyph;
    return unknownGlyph;
}

}  // namespace

int labelWidth(std::string_view text, int dot) {
    // Every character, the last included, takes 4 × dot pixels, so the width includes one trailing
    // blank column: "ab" at dot 2 is 2 × 4 × 2 = 16 pixels, though the ink ends at 14.
    return static_cast<int>(text.size()) * 4 * dot;
}

int labelHeight(int dot) {
    // Five cell rows with no spacing below.
    return 5 * dot;
}

void drawLabel(PixelBuffer& target, std::string_view text, int x, int y, int dot, Rgba colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = glyphFor(text[i]);
        // Left edge of character i is x + i·4·dot; for example, the third character at dot 2
        // starts 16 pixels right of x.
        const int left = x + static_cast<int>(i) * 4 * dot;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c) {
                // Unlit cells are skipped, so they leave the target as it was instead of painting
                // a background.
                if (glyph.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != 'X') continue;
                for (int dy = 0; dy < dot; ++dy)
                    for (int dx = 0; dx < dot; ++dx) {
                        const int px = left + c * dot + dx, py = y + r * dot + dy;
                        // Per-pixel clipping lets a label start off the buffer or run past its
                        // edge. The colour replaces the pixel outright, with no blending.
                        if (px >= 0 && py >= 0 && px < target.width() && py < target.height())
                            target.at(px, py) = colour;
                    }
            }
    }
}

}  // namespace zibble::sheet
