/*
 * Draws the figure onto a Surface from two kinds of description: a Pose, painted as rectangles for
 * body, legs, eyes, headwear, prop, arms and extra marks, and a Grid of letters, painted through
 * the palette. Grids and sprites both read one 256-entry letter-to-pixel table built at compile
 * time, in which alpha 0 means the letter is skipped. drawPose places everything from a body top t
 * derived from the lift and works in a fixed order, so later parts paint over earlier ones and the
 * eye cut-outs must follow the body fill. PoseImage and GridImage keep their description and
 * redraw it on each draw, and the factory functions wrap them in shared image references and timed
 * frames.
 */
#include "figure/render.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "figure/look.h"
#include "figure/palette.h"
#include "figure/tables.h"

namespace zibble {

namespace {

// Letter to pixel colour; alpha 0 for letters that draw nothing.
constexpr std::array<Rgba, 256> letterPixels = [] {
    // Value-initialised, so any letter that paletteColor maps to nothing keeps this empty entry
    // and is skipped by the drawing loops.
    std::array<Rgba, 256> pixels{};
    for (int letter = 0; letter < 256; ++letter)
        if (auto colour = paletteColor(static_cast<char>(letter)))
            pixels[static_cast<std::size_t>(letter)] = colour->toRgba();
    return pixels;
}();

Rgba letterPixel(char letter) {
    // The cast through unsigned char keeps bytes above 127 in range where char is signed: a char
    // of -1 reads entry 255, not a negative index.
    return letterPixels[static_cast<unsigned char>(letter)];
}

void fill(Surface& surface, Color colour, Rect r) {
    surface.setColor(colour);
    surface.fillRect(r);
}

template <typename Row>
void drawSpriteRows(Surface& surface, std::span<const Row> rows, std::optional<Color> tint, double x,
                    double y, double cell) {
    // The setting is not restored on return, so anything drawn on this surface afterwards also
    // runs without antialiasing.
    surface.setAntialiasing(false);
    // "X" in the tint when one is given, else through the palette like every other letter.
    const Rgba xPixel = tint ? tint->toRgba() : letterPixel('X');
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string_view letters = rows[r];
        for (std::size_t c = 0; c < letters.size(); ++c) {
            const char letter = letters[c];
            const Rgba colour = letter == 'X' ? xPixel : letterPixel(letter);
            // A transparent letter neither changes the colour nor fills, so whatever is already on
            // the surface shows through it.
            if (colour.a == 0) continue;
            surface.setColor(colour);
            surface.fillRect(
                {x + static_cast<double>(c) * cell, y + static_cast<double>(r) * cell, cell, cell});
        }
    }
}

// Eyes are cut out with clearRect rather than painted, so they become see-through holes in the
// body and must be drawn after it. The two eyes sit at base x 7.5 and 17.5 plus the pose's look
// offset, five points below the body top.
void drawEyes(Surface& surface, const Pose& pose, double t) {
    for (double baseX : {7.5, 17.5}) {
        const double x0 = baseX + pose.lookX, y0 = t + 5 + pose.lookY;
        // The centre of the 2.5-point open-eye square, which places the half and happy shapes.
        const double mx = x0 + 1.25, my = y0 + 1.25;
        switch (pose.eyes) {
            case Eyes::open:
                surface.clearRect({x0, y0, 2.5, 2.5});
                break;
            case Eyes::half:
                // Only the lower half of the open square is cleared.
                surface.clearRect({x0, my, 2.5, 1.25});
                break;
            case Eyes::closed:
                // A one-point slit centred on the eye and 0.75 wider than it, running from x0 -
                // 0.375 to x0 + 2.875.
                surface.clearRect({x0 - 0.375, y0 + 1.375, 3.25, 1.0});
                break;
            case Eyes::happy:
                // Three 1.25 squares form an arch: the left and right ones on the centre row, the
                // middle one raised by 1.25. With base 7.5 and no look offset they start at x
                // 6.875, 8.125 and 9.375.
                surface.clearRect({mx - 1.875, my, 1.25, 1.25});
                surface.clearRect({mx - 0.625, my - 1.25, 1.25, 1.25});
                surface.clearRect({mx + 0.625, my, 1.25, 1.25});
                break;
            case Eyes::wide:
                // One point taller than the open eye, with the extra point added above it.
                surface.clearRect({x0, y0 - 1.0, 2.5, 3.5});
                break;
        }
    }
}

// The sign is 19 points wide at squeeze 1 and never narrower than 1.25. Its top s lies 8.75 above
// the body top, and the post hangs from s + 9.
void drawSign(Surface& surface, const Prop& prop, double t) {
    using namespace palette;
    const double w = std::max(1.25, 19 * prop.squeeze);
    const double s = t - 8.75;
    fill(surface, lightGrey, {29.375, s + 9, 1.25, 3.0});
    // The three overlapping fills below cut each corner by c, so a stop sign gets deeper corners
    // (cap 2) than a slow sign (cap 1). For a stop sign at squeeze 1: w = 19, c = min(4.75, 2) = 2
    // and l = 20.5, so the sign spans x 20.5 to 39.5.
    const double cap = prop.stop ? 2.0 : 1.0;
    surface.setColor(prop.stop ? alertRed : amber);
    const double c = std::min(0.25 * w, cap);
    const double l = 30 - 0.5 * w;
    surface.fillRect({l + c, s, w - 2 * c, 9});
    surface.fillRect({l, s + c, w, 9 - 2 * c});
    surface.fillRect({l + c / 2, s + c / 2, w - c, 9 - c});
    // Text appears only at full width; a squeezed sign is drawn blank.
    if (prop.squeeze >= 1) {
        const auto text = signText(prop.stop ? "STOP" : "SLOW");
        drawSprite(surface, text, prop.stop ? white : black, l + 2, s + 2, 1.0);
    }
}

void drawBook(Surface& surface, int page, double t) {
    using namespace palette;
    // A negative page draws a closed book as a single brown block and nothing else.
    if (page < 0) {
        fill(surface, brown, {8.75, t + 8.75, 10, 6.25});
        return;
    }
    const double b = t + 8.75;
    fill(surface, brown, {5.5, b + 5, 16.5, 1.25});
    surface.setColor(white);
    surface.fillRect({6.25, b, 6.9, 5});
    surface.fillRect({14.35, b, 6.9, 5});
    surface.setColor(midGrey);
    surface.fillRect({7.25, b + 1.25, 4.9, 0.6});
    surface.fillRect({15.35, b + 1.25, 4.9, 0.6});
    surface.fillRect({7.25, b + 3, 4.9, 0.6});
    surface.fillRect({15.35, b + 3, 4.9, 0.6});
    fill(surface, brown, {13.15, b, 1.2, 5});
    surface.setColor(white);
    // Pages 1 to 3 each add one white sheet: raised over the right page, standing as a tall strip
    // on the spine, or raised over the left page. Any other value adds nothing.
    switch (page) {
        case 1:
            surface.fillRect({14.35, b - 1.5, 5, 5});
            break;
        case 2:
            surface.fillRect({13.15, b - 4, 1.2, 9});
            break;
        case 3:
            surface.fillRect({8.15, b - 1.5, 5, 5});
            break;
        default:
            break;
    }
}

void drawProp(Surface& surface, const Prop& prop, double t) {
    using namespace palette;
    switch (prop.kind) {
        case Prop::Kind::sign:
            drawSign(surface, prop, t);
            break;
        case Prop::Kind::battery: {
            drawSprite(surface, batterySprite, std::nullopt, 28.75, t + 1.25, 1.25);
            // The bar grows 1.25 points per level from x 30 and takes its colour from the level: 6
            // and up green, 3 to 5 yellow, lower alert red. Level 4 gives a 5-point yellow bar.
            const int level = prop.value;
            fill(surface,
                 level >= 6   ? green
                 : level >= 3 ? yellow
                              : alertRed,
                 {30, t + 2.5, 1.25 * level, 3.75});
            break;
        }
        case Prop::Kind::book:
            drawBook(surface, prop.value, t);
            break;
        case Prop::Kind::button:
            // Stands on the canvas bottom, whatever the lift.
            fill(surface, lightGrey, {30, 21.25, 7.5, 7.5});
            surface.setColor(prop.glow ? glowRed : alertRed);
            // The pressed cap is half as tall and sits 1.25 lower; both versions end at y 21.25,
            // the top of the base.
            surface.fillRect(prop.pressed ? Rect{31.25, 20.0, 5, 1.25} : Rect{31.25, 18.75, 5, 2.5});
            break;
        case Prop::Kind::candle: {
            fill(surface, brown, {22.5, t + 6.25, 5, 1.25});
            fill(surface, white, {24.25, t + 2.5, 1.5, 3.75});
            // Value 1 makes the flame taller and value 2 shifts it 0.25 left; either way the
            // flame's bottom stays at t + 2.5, the top of the candle.
            const double h = prop.value == 1 ? 3.0 : 2.5;
            const double x = prop.value == 2 ? 24.0 : 24.25;
            fill(surface, yellow, {x, t + 2.5 - h, 1.5, h});
            fill(surface, flameOrange, {24.5, t + 1.5, 1, 1});
            break;
        }
        case Prop::Kind::none:
            break;
        case Prop::Kind::box:
            fill(surface, brown, {7.5, t + 7.5, 12.5, 7.5});
            surface.setColor(tan);
            surface.fillRect({7.5, t + 7.5, 12.5, 1.25});
            surface.fillRect({13.1, t + 7.5, 1.25, 2.5});
            drawSprite(surface, boxArrowSprite, std::nullopt, 11.25, t + 9.75, 1.0);
            break;
    }
}

void drawExtra(Surface& surface, const Extra& extra, double t) {
    using namespace palette;
    const int n = extra.phase;
    switch (extra.kind) {
        case Extra::Kind::z:
            drawSprite(surface, zSprite, white, 25, t + 4, 1.0);
            // From phase 2 on, a second and larger z appears above and to the right of the first.
            if (n >= 2) drawSprite(surface, zSprite, white, 27.5, t - 2.5, 1.25);
            break;
        case Extra::Kind::spark: {
            // A negative phase counts from the last stage backwards, so it never indexes outside the stages.
            const int stage = ((n % 4) + 4) % 4;
            drawSprite(surface, sparkFrames[static_cast<std::size_t>(stage)], bodyOrange, 25.5, t - 3, 1.25);
            break;
        }
        // The marks sit at the top of the canvas whatever the lift.
        case Extra::Kind::alert:
            // Phase 1 flashes the mark yellow and moves it 0.75 higher, to the very top; every
            // other phase shows it white.
            drawSprite(surface, alertSprite, n == 1 ? yellow : white, 12.5, n == 1 ? 0 : 0.75, 1.25);
            break;
        case Extra::Kind::question:
            drawSprite(surface, questionSprite, n == 1 ? yellow : white, 11.875, n == 1 ? 0 : 0.75, 1.25);
            break;
        case Extra::Kind::confetti:
            for (std::size_t i = 0; i < confettiFlecks.size(); ++i) {
                const Fleck& fleck = confettiFlecks[i];
                // Each fleck falls 2.5 points per phase and sways by 1.5·sin(i + n), so
                // neighbouring flecks swing out of step.
                const double x = fleck.x + 1.5 * std::sin(static_cast<double>(i) + n);
                fill(surface, fleck.color, {x, fleck.y + 2.5 * n, 1.25, 1.25});
            }
            break;
        case Extra::Kind::note:
            // For phases from 0 up, each note climbs one point per phase through four heights and
            // then drops back. The second note starts four points lower and runs two phases apart:
            // at n = 1 they sit at t - 3 and t - 1.
            drawSprite(surface, noteSprite, white, 26, t - 2 - (n % 4), 1.0);
            drawSprite(surface, noteSprite, yellow, 31, t + 2 - ((n + 2) % 4), 1.0);
            break;
        case Extra::Kind::none:
            break;
        case Extra::Kind::bang:
            drawSprite(surface, bangSprite, white, 27, t - 3, 1.25);
            break;
        case Extra::Kind::sweat:
            drawSprite(surface, sweatSprite, std::nullopt, 24, t + 0.5, 1.0);
            break;
        case Extra::Kind::poof:
            // The puffs sit at fixed places near the canvas bottom and do not move with the lift.
            drawSprite(surface, puffSprite, std::nullopt, 31, 17.75, 1.25);
            drawSprite(surface, puffSprite, std::nullopt, 36, 22.75, 1.25);
            break;
    }
}

}  // namespace

void drawPose(Surface& surface, const Pose& pose) {
    using namespace palette;
    // t is the body's top edge; a larger lift raises every part placed from t.
    const double t = restingBodyTop - pose.lift;

    fill(surface, bodyOrange, {5, t, 17.5, 15});

    // Legs: an odd step lifts the second and fourth, an even non-zero step the first and third. The remainder
    // truncates, so a negative odd step lifts neither pair.
    const double firstAndThird = pose.step != 0 && pose.step % 2 == 0 ? 3.5 : 5.0;
    const double secondAndFourth = pose.step % 2 == 1 ? 3.5 : 5.0;
    // The legs rely on the body colour still set by the fill above.
    surface.fillRect({5, t + 15, 2.5, firstAndThird});
    surface.fillRect({15, t + 15, 2.5, firstAndThird});
    surface.fillRect({10, t + 15, 2.5, secondAndFourth});
    surface.fillRect({20, t + 15, 2.5, secondAndFourth});

    // Drawn after the body because the eyes clear holes in it.
    drawEyes(surface, pose, t);

    if (pose.glasses) {
        surface.setColor(darkGrey);
        surface.frameRect({6.75, t + 4.25, 4, 4}, 0.8);
        surface.frameRect({16.75, t + 4.25, 4, 4}, 0.8);
        surface.fillRect({10.75, t + 5.75, 6.0, 0.8});
    }
    if (pose.yawn) surface.clearRect({12.5, t + 7.75, 2.5, 3.0});
    if (pose.hardHat) {
        // The hat adds a grey band across the lower body, plus a yellow brim and crown stacked up
        // to 3.75 points above the body top.
        fill(surface, lightGrey, {5, t + 10.625, 17.5, 1.25});
        surface.setColor(yellow);
        surface.fillRect({3.75, t, 20, 1.25});
        surface.fillRect({7.5, t - 2.5, 12.5, 2.5});
        surface.fillRect({8.75, t - 3.75, 10, 1.25});
    }

    drawProp(surface, pose.prop, t);

    // Arms come after the prop and cover it.
    surface.setColor(bodyOrange);
    const ArmCells arms = armCells(pose.arms);
    for (ArmCell cell : arms.list())
        surface.fillRect({figureCell * cell.column, t + figureCell * cell.row, figureCell, figureCell});

    drawExtra(surface, pose.extra, t);
}

void drawGrid(Surface& surface, const Grid& grid) {
    surface.setAntialiasing(false);
    // Runs of one letter are filled as one rectangle: with antialiasing off the pixels are the same as cell
    // by cell, since cells tile the row exactly.
    for (int r = 0; r < gridRows; ++r) {
        // Example: in a row of two dots, three X and a dot, the three X become one rectangle at
        // column 2 that is three fineCells wide; the dot runs are filled only if the palette gives
        // "." a colour.
        const auto& row = grid.cells[static_cast<std::size_t>(r)];
        int c = 0;
        while (c < gridColumns) {
            const char letter = row[static_cast<std::size_t>(c)];
            int end = c + 1;
            while (end < gridColumns && row[static_cast<std::size_t>(end)] == letter)
                ++end;
            const Rgba colour = letterPixel(letter);
            if (colour.a != 0) {
                surface.setColor(colour);
                surface.fillRect({fineCell * c, fineCell * r, fineCell * (end - c), fineCell});
            }
            c = end;
        }
    }
}

void drawSprite(Surface& surface, std::span<const std::string_view> rows, std::optional<Color> tint, double x,
                double y, double cell) {
    drawSpriteRows(surface, rows, tint, x, y, cell);
}

void drawSprite(Surface& surface, std::span<const std::string> rows, std::optional<Color> tint, double x,
                double y, double cell) {
    drawSpriteRows(surface, rows, tint, x, y, cell);
}

std::array<std::string, 5> signText(std::string_view word) {
    std::array<std::string, 5> rows;
    // first is cleared only after a glyph has been appended, so a skipped leading letter leaves no
    // stray separator. An empty word, or one with no known letters, gives five empty rows. For
    // "STOP", every row is four glyph rows joined by three dots.
    bool first = true;
    for (char letter : word) {
        const SignGlyph* glyph = signGlyph(letter);
        if (!glyph) continue;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (!first) rows[k] += '.';
            rows[k] += glyph->rows[k];
        }
        first = false;
    }
    return rows;
}

void PoseImage::draw(Surface& surface) const {
    drawPose(surface, pose_);
}

void GridImage::draw(Surface& surface) const {
    drawGrid(surface, grid_);
}

ImageRef poseImage(const Pose& pose) {
    // Each call makes a new image holding its own copy of the pose, so equal poses do not share an
    // image.
    return std::make_shared<PoseImage>(pose);
}

Frame poseFrame(const Pose& pose, double secs) {
    return Frame{poseImage(pose), secs};
}

ImageRef gridImage(const Grid& grid) {
    return std::make_shared<GridImage>(grid);
}

Frame gridFrame(const Grid& grid, double secs) {
    return Frame{gridImage(grid), secs};
}

Frame gridFrameWithHead(const Grid& grid, double secs) {
    Frame frame = gridFrame(grid, secs);
    // The registration applies to the very image the returned frame holds.
    registerKnownHead(frame.image, lyingFigureHead);
    return frame;
}

}  // namespace zibble
