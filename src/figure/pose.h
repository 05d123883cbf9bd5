#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "util/image.h"

// The Mornix guy's value types: what a picture of him shows (a pose or a character grid) and what he wears
// over it (a look). Plain values with defaults, equality and hashing; the drawing lives in render.h.

namespace zibble {

// --- Canvas ---------------------------------------------------------------------------------------------

// Every picture of the figure is drawn on this canvas (points, origin top-left, y downward).
inline constexpr PointSize canvasSize{42.5, 28.75};
// Cell of the figure grid: the body is 7 × 6 of them, arms are placed in them.
inline constexpr double figureCell = 2.5;
// Cell of the fine grid: 34 × 23 of them cover the canvas; character grids and head finding use it.
inline constexpr double fineCell = 1.25;
inline constexpr int gridRows = 23;
inline constexpr int gridColumns = 34;
// The body's top edge for a lift of 0 (the canvas height minus 20).
inline constexpr double restingBodyTop = 8.75;

// --- Pose -----------------------------------------------------------------------------------------------

// Arm posture. `press` carries whether the hand end dips (pressing something).
struct Arms {
    enum class Kind : std::uint8_t { press, down, up, waveUp, waveOut, shrug, tucked };
    Kind kind = Kind::down;
    bool pressing = false;  // press only

    // Left arm at the side, right arm straight out at shoulder height; `pressing` dips the hand.
    static constexpr Arms press(bool pressing) { return Arms{Kind::press, pressing}; }
    static const Arms down;     // both arms at the sides
    static const Arms up;       // both arms raised above the shoulders
    static const Arms waveUp;   // right arm raised
    static const Arms waveOut;  // right arm up and out diagonally
    static const Arms shrug;    // both arms bent up at the elbows
    static const Arms tucked;   // no arms visible

    friend constexpr bool operator==(const Arms&, const Arms&) = default;
};
inline constexpr Arms Arms::down{Kind::down};
inline constexpr Arms Arms::up{Kind::up};
inline constexpr Arms Arms::waveUp{Kind::waveUp};
inline constexpr Arms Arms::waveOut{Kind::waveOut};
inline constexpr Arms Arms::shrug{Kind::shrug};
inline constexpr Arms Arms::tucked{Kind::tucked};

enum class Eyes : std::uint8_t { open, half, closed, happy, wide };

// The object held or shown. Payload fields not used by a case stay at their defaults, so equal props compare
// equal field by field.
struct Prop {
    enum class Kind : std::uint8_t { sign, battery, book, button, candle, none, box };
    Kind kind = Kind::none;
    bool stop = false;     // sign: red "STOP" when true, amber "SLOW" when false
    double squeeze = 0;    // sign: 0…1, how far the sign has unfolded; text only at 1 or more
    int value = 0;         // battery: charge 0…6; book: page (negative closed); candle: flame shape
    bool pressed = false;  // button: cap lowered
    bool glow = false;     // button: cap lit

    static constexpr Prop sign(bool stop, double squeeze) {
        return Prop{.kind = Kind::sign, .stop = stop, .squeeze = squeeze};
    }
    static constexpr Prop battery(int level) { return Prop{.kind = Kind::battery, .value = level}; }
    // Negative: closed; 0: open at rest; 1, 2, 3: a page turning from right to left; others: at rest.
    static constexpr Prop book(int page) { return Prop{.kind = Kind::book, .value = page}; }
    static constexpr Prop button(bool pressed, bool glow) {
        return Prop{.kind = Kind::button, .pressed = pressed, .glow = glow};
    }
    // The flame shape; builders pass a value 0…2.
    static constexpr Prop candle(int flame) { return Prop{.kind = Kind::candle, .value = flame}; }
    static const Prop none;
    static const Prop box;  // a cardboard box held in front of the body

    friend constexpr bool operator==(const Prop&, const Prop&) = default;
};
inline constexpr Prop Prop::none{};
inline constexpr Prop Prop::box{.kind = Prop::Kind::box};

// A small effect drawn beside or above the figure. z … note carry an animation phase.
struct Extra {
    enum class Kind : std::uint8_t { z, spark, alert, question, confetti, note, none, bang, sweat, poof };
    Kind kind = Kind::none;
    int phase = 0;

    static constexpr Extra z(int phase) { return Extra{Kind::z, phase}; }
    static constexpr Extra spark(int phase) { return Extra{Kind::spark, phase}; }  // phase ≥ 0
    static constexpr Extra alert(int phase) { return Extra{Kind::alert, phase}; }
    static constexpr Extra question(int phase) { return Extra{Kind::question, phase}; }
    static constexpr Extra confetti(int phase) { return Extra{Kind::confetti, phase}; }
    static constexpr Extra note(int phase) { return Extra{Kind::note, phase}; }
    static const Extra none;
    static const Extra bang;   // a thin exclamation mark above right of the head
    static const Extra sweat;  // a blue drop beside the head
    static const Extra poof;   // two puffs near the lower-right corner

    friend constexpr bool operator==(const Extra&, const Extra&) = default;
};
inline constexpr Extra Extra::none{};
inline constexpr Extra Extra::bang{Extra::Kind::bang};
inline constexpr Extra Extra::sweat{Extra::Kind::sweat};
inline constexpr Extra Extra::poof{Extra::Kind::poof};

// How the figure stands. An aggregate: `Pose{}` is the neutral pose, and fields can be named, e.g.
// `Pose{.lift = 2, .arms = Arms::up}`; all eleven fields in order make the memberwise form.
struct Pose {
    double lift = 0;  // points the whole figure is raised; positive is up
    Arms arms = Arms::down;
    Eyes eyes = Eyes::open;
    double lookX = 0;  // points both eyes move; positive is right
    double lookY = 0;  // positive is down
    Prop prop = Prop::none;
    Extra extra = Extra::none;
    bool hardHat = false;  // yellow hard hat and a light band across the body
    bool glasses = false;
    bool yawn = false;      // open mouth
    std::int64_t step = 0;  // walking phase: 0 all four legs down; odd lifts legs 2 and 4, even lifts 1 and 3

    friend constexpr bool operator==(const Pose&, const Pose&) = default;
};

// What the figure does with the popcorn bucket in the armchair.
enum class Hand : std::uint8_t { none, holding, munching };

// The kind of work the assistant reports.
enum class Activity : std::uint8_t { typing, reading, surfing, command };

enum class Hat : std::uint8_t { party, nightcap };

// What the figure wears over any picture of him. The neutral look leaves every picture unchanged.
struct Look {
    std::optional<Hat> hat;
    bool headphones = false;
    int redness = 0;  // 0 none … 3 full red flush

    constexpr bool neutral() const { return !hat && !headphones && redness == 0; }
    friend constexpr bool operator==(const Look&, const Look&) = default;
};

// Where a picture's head is, in fine-grid cells.
struct Head {
    int row = 0;          // first row from the top holding a run of at least 8 body-coloured cells
    int start = 0;        // first column of the longest body-coloured run in that row
    int length = 0;       // that run's length
    bool sideOn = false;  // seen from the side: the head row holds shade-coloured cells
    int hatBase = 0;      // the row a hat's bottom edge rests on; the hat takes the rows just above it
    bool wearingSomething = false;  // already wears a hard hat or the like

    friend constexpr bool operator==(const Head&, const Head&) = default;
};

// A calendar day without a year.
struct MonthDay {
    int month = 1;  // 1…12
    int day = 1;    // 1…31
    friend constexpr bool operator==(const MonthDay&, const MonthDay&) = default;
};

// --- Character grid -------------------------------------------------------------------------------------

// 23 rows of 34 letters, one letter per fine-grid cell. "." and "E" (an eye, left see-through) draw nothing;
// other letters are coloured through the palette.
struct Grid {
    std::array<std::array<char, gridColumns>, gridRows> cells{};

    // All ".".
    constexpr Grid() {
        for (auto& row : cells)
            row.fill('.');
    }
    // From text rows; missing rows and letters read as ".", extra ones are ignored.
    constexpr explicit Grid(std::span<const std::string_view> rows) : Grid() {
        for (std::size_t r = 0; r < rows.size() && r < gridRows; ++r)
            for (std::size_t c = 0; c < rows[r].size() && c < gridColumns; ++c)
                cells[r][c] = rows[r][c];
    }
    constexpr Grid(std::initializer_list<std::string_view> rows)
        : Grid(std::span<const std::string_view>(rows.begin(), rows.size())) {}

    // Cells outside the grid read as "." and are not written.
    constexpr char at(int row, int column) const {
        return inside(row, column) ? cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                                   : '.';
    }
    constexpr void set(int row, int column, char letter) {
        if (inside(row, column))
            cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = letter;
    }
    static constexpr bool inside(int row, int column) {
        return row >= 0 && row < gridRows && column >= 0 && column < gridColumns;
    }
    std::string row(int r) const {
        const auto& cs = cells[static_cast<std::size_t>(r)];
        return std::string(cs.begin(), cs.end());
    }

    friend constexpr bool operator==(const Grid&, const Grid&) = default;
};

// --- Hashing --------------------------------------------------------------------------------------------

namespace detail {
constexpr std::size_t hashMix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}
}  // namespace detail

}  // namespace zibble

template <>
struct std::hash<zibble::Arms> {
    std::size_t operator()(const zibble::Arms& a) const noexcept {
        return static_cast<std::size_t>(a.kind) * 2 + (a.pressing ? 1 : 0);
    }
};
template <>
struct std::hash<zibble::Prop> {
    std::size_t operator()(const zibble::Prop& p) const noexcept {
        using zibble::detail::hashMix;
        std::size_t h = static_cast<std::size_t>(p.kind);
        h = hashMix(h, std::hash<double>{}(p.squeeze));
        h = hashMix(h, std::hash<int>{}(p.value));
        return hashMix(h, (p.stop ? 1u : 0u) | (p.pressed ? 2u : 0u) | (p.glow ? 4u : 0u));
    }
};
template <>
struct std::hash<zibble::Extra> {
    std::size_t operator()(const zibble::Extra& e) const noexcept {
        return zibble::detail::hashMix(static_cast<std::size_t>(e.kind), std::hash<int>{}(e.phase));
    }
};
template <>
struct std::hash<zibble::Pose> {
    std::size_t operator()(const zibble::Pose& p) const noexcept {
        using zibble::detail::hashMix;
        std::size_t h = std::hash<double>{}(p.lift);
        h = hashMix(h, std::hash<zibble::Arms>{}(p.arms));
        h = hashMix(h, static_cast<std::size_t>(p.eyes));
        h = hashMix(h, std::hash<double>{}(p.lookX));
        h = hashMix(h, std::hash<double>{}(p.lookY));
        h = hashMix(h, std::hash<zibble::Prop>{}(p.prop));
        h = hashMix(h, std::hash<zibble::Extra>{}(p.extra));
        h = hashMix(h, (p.hardHat ? 1u : 0u) | (p.glasses ? 2u : 0u) | (p.yawn ? 4u : 0u));
        return hashMix(h, std::hash<std::int64_t>{}(p.step));
    }
};
template <>
struct std::hash<zibble::Look> {
    std::size_t operator()(const zibble::Look& l) const noexcept {
        const std::size_t hat = l.hat ? static_cast<std::size_t>(*l.hat) + 1 : 0;
        return (static_cast<std::size_t>(l.redness) << 3) ^ (hat << 1) ^ (l.headphones ? 1u : 0u);
    }
};
template <>
struct std::hash<zibble::Head> {
    std::size_t operator()(const zibble::Head& h) const noexcept {
        using zibble::detail::hashMix;
        std::size_t s = static_cast<std::size_t>(h.row);
        s = hashMix(s, static_cast<std::size_t>(h.start));
        s = hashMix(s, static_cast<std::size_t>(h.length));
        s = hashMix(s, static_cast<std::size_t>(h.hatBase));
        return hashMix(s, (h.sideOn ? 1u : 0u) | (h.wearingSomething ? 2u : 0u));
    }
};
template <>
struct std::hash<zibble::MonthDay> {
    std::size_t operator()(const zibble::MonthDay& d) const noexcept {
        return static_cast<std::size_t>(d.month) * 32 + static_cast<std::size_t>(d.day);
    }
};
template <>
struct std::hash<zibble::Grid> {
    std::size_t operator()(const zibble::Grid& g) const noexcept {
        std::size_t h = 0;
        for (const auto& row : g.cells)
            h = zibble::detail::hashMix(
                h, std::hash<std::string_view>{}(std::string_view(row.data(), row.size())));
        return h;
    }
};
