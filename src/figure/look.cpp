/*
 * Dresses finished pictures of the figure in a look by wrapping them in image objects that make
 * their pixels only when drawn. applyLook keys a process-wide cache by image address. It finds the
 * head once per image, from the registered heads first and otherwise by colour through findHead,
 * and then calls dress. dress wraps the image in a ReddenedImage when redness is at least 1, then
 * in an OverlayImage when headphones or a fitting hat apply. Each cache entry keeps a list of
 * looks already dressed, so a repeated request returns the same result object. Both tables are
 * plain function-local statics with no locking.
 */
#include "figure/look.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "figure/palette.h"
#include "figure/render.h"
#include "figure/tables.h"
#include "util/surface.h"

namespace zibble {

namespace {

// Body orange and body shade both pass; so do the reds and browns near them, but no other palette colour.
bool bodyColoured(Rgba p) {
    // Pixels at alpha 127 or below never count, whatever their colour.
    return p.a > 127 && p.r > 0.6 * 255 && p.g >= 0.3 * 255 && p.g <= 0.55 * 255 && p.b < 0.45 * 255;
}

bool shadeColoured(Rgba p) {
    // Only meaningful on pixels that already passed bodyColoured: body orange has red 217 and body
    // shade 180, on either side of the 198.9 threshold.
    return p.r < 0.78 * 255;
}

// Yellow like a hard hat, or dark grey like glasses or headphones.
bool accessoryColoured(Rgba p) {
    if (!(p.a > 127)) return false;
    const bool yellowLike = p.r > 0.9 * 255 && p.g > 0.7 * 255 && p.b < 0.3 * 255;
    // Green is not checked. Palette dark grey (about 71 per channel) passes; mid grey (about 140)
    // fails the red limit.
    const bool darkGrey = std::abs(int(p.r) - int(p.b)) < 0.05 * 255 && p.r < 0.35 * 255;
    return yellowLike || darkGrey;
}

// --- Red flush ---

// 85 × 57: the canvas at 2 pixels a point.
constexpr int flushWidth = 85;
constexpr int flushHeight = 57;

std::uint8_t flushByte(double from, double to, double f) {
    // Truncates rather than rounds, and clamps so f above 1 still yields a byte. Example: body
    // orange red 217/255 toward flush red 0.9 at f = 1/3 gives 0.8673 × 255 = 221.17, stored as
    // 221.
    const double v = std::trunc((from + (to - from) * f) * 255.0);
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

Rgba flushTarget(const Color& from, const Color& to, double f) {
    return Rgba{flushByte(from.r, to.r, f), flushByte(from.g, to.g, f), flushByte(from.b, to.b, f), 255};
}

// An image with its body colours flushed red. Holds only its base and redness: the pixels are made each time
// it is drawn, so a look cache full of flushed images stays small.
class ReddenedImage final : public Image {
  public:
    ReddenedImage(ImageRef base, int redness)
        : Image(canvasSize), base_(std::move(base)), redness_(redness) {}

    // Redness 3 gives f = 1, which lands exactly on the flush colours; lower values blend part
    // way.
    void draw(Surface& surface) const override {
        PixelBuffer pixels = rasterize(*base_, flushWidth, flushHeight);
        const double f = redness_ / 3.0;
        const Rgba body = flushTarget(palette::bodyOrange, palette::flushRed, f);
        const Rgba shade = flushTarget(palette::bodyShade, palette::flushDark, f);
        for (int y = 0; y < pixels.height(); ++y) {
            Rgba* row = pixels.row(y);
            for (int x = 0; x < pixels.width(); ++x) {
                Rgba& p = row[x];
                // Alpha 128 is skipped here although bodyColoured alone would accept it.
                if (p.a <= 128 || !bodyColoured(p)) continue;
                const Rgba target = shadeColoured(p) ? shade : body;
                // Alpha is kept, so soft edges stay soft after recolouring.
                p = Rgba{target.r, target.g, target.b, p.a};
            }
        }
        // The fixed 85 × 57 buffer is stretched over the whole canvas, so the flushed picture's
        // resolution does not depend on the surface.
        surface.drawPixels(pixels, Rect{0, 0, size().width, size().height});
    }

  private:
    ImageRef base_;
    int redness_;
};

// --- Overlay ---

// The base picture with headphones and a hat drawn over the head.
class OverlayImage final : public Image {
  public:
    OverlayImage(ImageRef base, bool phones, const Head& head, SpriteRows hat, bool hatFits)
        : Image(canvasSize),
          base_(std::move(base)),
          phones_(phones),
          head_(head),
          hat_(hat),
          hatFits_(hatFits) {}

    // The hat is drawn after the headphones, so it covers the band where they overlap. Its
    // position is passed in points: column head.start + 1 and row hatBase − rows, each times
    // fineCell, so its rows end just above hatBase.
    void draw(Surface& surface) const override {
        surface.drawImage(*base_);
        if (phones_) drawGrid(surface, headphonesGrid(head_));
        if (!hat_.empty() && hatFits_) {
            const int rows = static_cast<int>(hat_.size());
            drawSprite(surface, hat_, std::nullopt, fineCell * (head_.start + 1),
                       fineCell * (head_.hatBase - rows), fineCell);
        }
    }

  private:
    static void band(Grid& grid, int row, int from, int to) {
        for (int c = from; c <= to; ++c)
            grid.set(row, c, 'G');
    }

    // Cells outside the grid are skipped by Grid::set.
    static Grid headphonesGrid(const Head& h) {
        Grid grid;
        if (h.sideOn) {
            band(grid, h.row - 1, h.start + 3, h.start + h.length - 3);
            for (int r = h.row; r <= h.row + 1; ++r)
                band(grid, r, h.start + 2, h.start + 3);
            for (int r = h.row + 2; r <= h.row + 4; ++r)
                band(grid, r, h.start + 1, h.start + 3);
        } else {
            band(grid, h.row - 1, h.start + 1, h.start + h.length - 2);
            for (int r = h.row + 1; r <= h.row + 3; ++r) {
                band(grid, r, h.start - 1, h.start);
                band(grid, r, h.start + h.length - 1, h.start + h.length);
            }
        }
        return grid;
    }

    ImageRef base_;
    bool phones_;
    Head head_;
    SpriteRows hat_;
    bool hatFits_;
};

// --- Process-wide tables (main thread only) ---

struct LookEntry {
    ImageRef image;  // keeps the key's address from being reused while the entry lives
    // None when findHead found no head; such images get only the flush.
    std::optional<Head> head;
    std::vector<std::pair<Look, ImageRef>> styled;
};

std::unordered_map<const Image*, LookEntry>& lookCache() {
    static std::unordered_map<const Image*, LookEntry> cache;
    return cache;
}

std::unordered_map<const Image*, std::pair<ImageRef, Head>>& knownHeads() {
    static std::unordered_map<const Image*, std::pair<ImageRef, Head>> heads;
    return heads;
}

// A flush is applied first, so the overlay draws over the reddened picture.
ImageRef dress(const ImageRef& image, const std::optional<Head>& head, const Look& look) {
    const ImageRef base = look.redness >= 1 ? reddened(image, look.redness) : image;
    if (!head) return base;
    Head h = *head;
    const bool phones = look.headphones && !h.wearingSomething;
    // The band sits on row − 1, so hatBase is lowered to at most that row and the hat ends above
    // the band instead of on it.
    if (phones) h.hatBase = std::min(h.row - 1, h.hatBase);
    if (!look.hat) return phones ? std::make_shared<OverlayImage>(base, true, h, SpriteRows{}, false) : base;
    const SpriteRows hat = *look.hat == Hat::party ? SpriteRows(partyHatSprite) : SpriteRows(nightcapSprite);
    // The hat may start at most one row above the canvas. Example: hatBase 4 fits a hat of 5 rows
    // (top −1) but not one of 6.
    const bool fits = h.hatBase - static_cast<int>(hat.size()) >= -1;
    if (!phones && !fits) return base;
    return std::make_shared<OverlayImage>(base, phones, h, hat, fits);
}

}  // namespace

ImageRef applyLook(const ImageRef& image, const Look& look) {
    if (!image || look.neutral()) return image;
    auto& cache = lookCache();
    // The whole cache is cleared at once, and only before adding. Later requests then get new
    // result objects.
    if (cache.size() > lookCacheLimit) cache.clear();
    auto [it, added] = cache.try_emplace(image.get());
    LookEntry& entry = it->second;
    if (added) {
        entry.image = image;
        const auto& known = knownHeads();
        const auto k = known.find(image.get());
        // Registered heads win over the colour search.
        entry.head = k != known.end() ? std::optional<Head>(k->second.second) : findHead(*image);
    }
    for (const auto& [styledLook, styledImage] : entry.styled)
        if (styledLook == look) return styledImage;
    ImageRef result = dress(image, entry.head, look);
    entry.styled.emplace_back(look, result);
    return result;
}

std::optional<Head> findHead(const Image& image) {
    const PixelBuffer cells = rasterize(image, gridColumns, gridRows);
    // Guards against rasterize returning another size; cells.at would otherwise read outside the
    // buffer.
    if (cells.width() != gridColumns || cells.height() != gridRows) return std::nullopt;

    // Accessory cells in row k over columns a … b − 1 inside the grid.
    const auto count = [&cells](int k, int a, int b) {
        int n = 0;
        for (int c = std::max(a, 0); c < std::min(b, gridColumns); ++c)
            if (accessoryColoured(cells.at(c, k))) ++n;
        return n;
    };

    // Rows are scanned top-down, and the first row whose longest run reaches 8 becomes the head
    // row.
    for (int row = 0; row < gridRows; ++row) {
        int bestStart = 0, bestLength = 0;
        for (int c = 0; c < gridColumns;) {
            if (!bodyColoured(cells.at(c, row))) {
                ++c;
                continue;
            }
            int end = c;
            while (end < gridColumns && bodyColoured(cells.at(end, row)))
                ++end;
            // Only a strictly longer run replaces the best, so among equal runs the leftmost is
            // kept.
            if (end - c > bestLength) bestStart = c, bestLength = end - c;
            c = end;
        }
        if (bestLength < 8) continue;

        Head head{.row = row, .start = bestStart, .length = bestLength};
        for (int c = bestStart; c < bestStart + bestLength; ++c)
            if (shadeColoured(cells.at(c, row))) head.sideOn = true;
        head.wearingSomething = count(row, bestStart, bestStart + bestLength) >= 4 ||
                                (row > 0 && count(row - 1, bestStart, bestStart + bestLength) >= 4);
        // Climbs while the row above holds 4 or more accessory cells within the run's first 8
        // columns. Example: head row 10 with yellow in rows 8 and 9 gives hatBase 8, so a hat
        // rests on top of an existing hard hat.
        int h = row;
        while (h > 0 && count(h - 1, bestStart, bestStart + 8) >= 4)
            --h;
        head.hatBase = h;
        return head;
    }
    return std::nullopt;
}

ImageRef reddened(const ImageRef& image, int redness) {
    // A new object is made on each call; reuse comes only from applyLook's cache.
    return std::make_shared<ReddenedImage>(image, redness);
}

void registerKnownHead(const ImageRef& image, const Head& head) {
    if (!image) return;
    // Replaces any earlier head for the same image. Holding the ImageRef keeps the address from
    // being reused, since the table is never emptied.
    knownHeads().insert_or_assign(image.get(), std::make_pair(image, head));
}

std::size_t lookCacheSize() {
    return lookCache().size();
}

}  // namespace zibble
