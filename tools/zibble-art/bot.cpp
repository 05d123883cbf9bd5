/*
 * Draws a small robot into a Canvas from a BotPose, using character-grid sprites and letters that
 * the canvas interprets. drawBot paints back to front (legs and feet, body, antenna stalk and
 * bulb, head, face screen, then both arms), so later parts cover earlier ones where they overlap.
 * Each part sits at the pose offset plus fixed constants: crouch sinks the body and head, and
 * headX/headY move the head, screen and antenna. screenOrigin, bulbOrigin and rightHand use the
 * same arithmetic, so anything placed relative to the bot lines up with what drawBot paints.
 */
#include "bot.h"

#include <array>
#include <string_view>

namespace zibble::art {
namespace {

// The bot at rest: bulb on rows 2–3, antenna stalk row 4, head rows 5–13 (ears on rows 8–9), body rows
// 14–18, legs rows 19–20, feet on the bottom row. It is symmetric about the frame's middle, so a right-side
// part is its left-side sprite mirrored.
constexpr int headLeft = 4, headTop = 5;
constexpr int bodyLeft = 7, bodyTop = 14;
// Left edge of the mirror image of the span [x, x + width) across a frameSide-wide frame: a 2-wide
// part at x = 5 lands at frameSide − 7.
constexpr int mirroredX(int x, int width) {
    return frameSide - x - width;
}

// 14 × 9 cells. The 8 × 4 block of 'F' cells starting at column 3, row 2 is where the face screen
// sits.
constexpr std::array<std::string_view, 9> headSprite = {
    "..KKKKKKKKKK..",  //
    ".KWWWWWWWWWWK.",  //
    ".KWFFFFFFFFWK.",  //
    "MKWFFFFFFFFWKM",  //
    "MKWFFFFFFFFWKM",  //
    ".KWFFFFFFFFWK.",  //
    ".KWWWWWWWWWWK.",  //
    ".KSSSSSSSSSSK.",  //
    "..KKKKKKKKKK..",  //
};
constexpr Point screenInHead{3, 2};

// 8 × 5 cells, placed at bodyLeft and bodyTop plus crouch. Its second row is the shoulder row that
// arms hang from.
constexpr std::array<std::string_view, 5> bodySprite = {
    "KSSSSSSK",  //
    "KWWWWWWK",  //
    "KWWEEWWK",  //
    "KSSSSSSK",  //
    "KKKKKKKK",  //
};

// Left arms; each is placed relative to the shoulder row (the body's second row).
struct ArmSprite {
    // Fixed at 7 entries; shorter arms leave the trailing entries empty, and rowsOf cuts them off.
    std::array<std::string_view, 7> rows;
    int x, dy;   // left edge, and top row relative to the shoulder row
    Point hand;  // the hand pixel, relative to the sprite
};
constexpr ArmSprite armDown{{"WW", "WW", "WS", "MM"}, 5, 0, {1, 3}};
constexpr ArmSprite armOut{{"MWWWW", "MSSSS"}, 2, 0, {0, 0}};
// dy = −6 puts the top of this 7-row arm six rows above the shoulder, so its last row sits on the
// shoulder row.
constexpr ArmSprite armUp{{"MM...", "WW...", "WW...", "WS...", ".WS..", "..WS.", "...WS"}, 2, -6, {1, 0}};
constexpr ArmSprite armWave{
    {"MM.....", "MW.....", ".WS....", "..WS...", "...WS..", "....WS.", ".....WS"}, 0, -6, {1, 0}};
constexpr ArmSprite armFront{{"WW...", "WS...", "WSWMM", ".SS.."}, 5, 0, {4, 2}};

// Arm::down, and any value outside the listed cases, gives armDown.
const ArmSprite& armSprite(Arm arm) {
    switch (arm) {
        case Arm::out:
            return armOut;
        case Arm::up:
            return armUp;
        case Arm::wave:
            return armWave;
        case Arm::front:
            return armFront;
        case Arm::down:
            break;
    }
    return armDown;
}

Sprite rowsOf(const ArmSprite& arm) {
    std::size_t count = 0;
    // Counts rows up to the first empty one: armOut yields 2 rows, and armUp yields 7.
    while (count < arm.rows.size() && !arm.rows[count].empty())
        ++count;
    return Sprite(arm.rows.data(), count);
}

// Bulb::amber, the default, and any unlisted value share the final return.
char bulbLetter(Bulb bulb) {
    switch (bulb) {
        case Bulb::off:
            return 'a';
        case Bulb::red:
            return 'R';
        case Bulb::green:
            return 'G';
        case Bulb::blue:
            return 'B';
        case Bulb::white:
            return 'Z';
        case Bulb::amber:
            break;
    }
    return 'A';
}

// Face pictures for the 8 × 4 screen.
constexpr std::array<std::string_view, 4> happyFace = {"........", ".E....E.", "E.E..E.E", "........"};
constexpr std::array<std::string_view, 4> sadFace = {"........", "..E..E..", "EE....EE", "........"};
constexpr std::array<std::string_view, 4> squintFace = {".E....E.", "..E..E..", ".E....E.", "........"};
constexpr std::array<std::string_view, 4> puzzledFace = {".....EE.", ".....EE.", ".EE..EE.", "........"};
constexpr std::array<std::string_view, 4> crossedFace = {"R.R..R.R", ".R....R.", "R.R..R.R", "........"};
constexpr std::array<std::string_view, 4> checkFace = {"......GG", ".G...GG.", ".GG.GG..", "..GGG..."};

// Line lengths for the scrolling text face, none wider than the 8-pixel screen.
constexpr std::array<int, 8> textLineLengths = {6, 4, 7, 3, 5, 8, 2, 6};
// Four sets of bar heights; each set uses 1 to 4 once, and phase chooses the set.
constexpr std::array<std::array<int, 4>, 4> meterHeights = {
    {{1, 3, 2, 4}, {2, 4, 3, 1}, {4, 2, 1, 3}, {3, 1, 4, 2}}};

void drawFace(Canvas& canvas, const BotPose& pose) {
    const Point s = screenOrigin(pose);
    const int lx = pose.lookX, ly = pose.lookY;
    switch (pose.face) {
        // Only the open, closed and wide faces follow lookX; of these, only open and wide follow
        // lookY.
        case Face::open:
            canvas.fill(s.x + 1 + lx, s.y + 1 + ly, 2, 2, 'E');
            canvas.fill(s.x + 5 + lx, s.y + 1 + ly, 2, 2, 'E');
            return;
        case Face::closed:
            // Closed eyes stay on screen row 2, whatever lookY is.
            canvas.fill(s.x + 1 + lx, s.y + 2, 2, 1, 'E');
            canvas.fill(s.x + 5 + lx, s.y + 2, 2, 1, 'E');
            return;
        case Face::wide:
            canvas.fill(s.x + 1 + lx, s.y + ly, 2, 3, 'E');
            canvas.fill(s.x + 5 + lx, s.y + ly, 2, 3, 'E');
            // The 'Z' is drawn after the fill, over the top-left pixel of each eye.
            canvas.put(s.x + 1 + lx, s.y + ly, 'Z');
            canvas.put(s.x + 5 + lx, s.y + ly, 'Z');
            return;
        case Face::happy:
            canvas.stamp(happyFace, s.x, s.y);
            return;
        case Face::sad:
            canvas.stamp(sadFace, s.x, s.y);
            return;
        case Face::squint:
            canvas.stamp(squintFace, s.x, s.y);
            return;
        case Face::puzzled:
            canvas.stamp(puzzledFace, s.x, s.y);
            return;
        case Face::crossed:
            canvas.stamp(crossedFace, s.x, s.y);
            return;
        case Face::check:
            canvas.stamp(checkFace, s.x, s.y);
            return;
        case Face::dots:
            for (int dot = 0; dot < 3; ++dot)
                canvas.fill(s.x + 3 * dot, s.y + 1, 2, 2, dot <= pose.phase ? 'E' : 'e');
            return;
        case Face::bar:
            for (int cell = 0; cell < 8; ++cell)
                canvas.fill(s.x + cell, s.y + 1, 1, 2, cell < pose.phase ? 'G' : 'e');
            return;
        case Face::text:
            for (int row = 0; row < 4; ++row) {
                // The line index wraps at 8: phase 7 gives lengths 6, 6, 4, 7 on rows 0–3. Rows
                // alternate between 'E' and 'e'.
                const int line = (pose.phase + row) % static_cast<int>(textLineLengths.size());
                canvas.fill(s.x, s.y + row, textLineLengths[static_cast<std::size_t>(line)], 1,
                            row % 2 == 0 ? 'E' : 'e');
            }
            return;
        case Face::meter: {
            const auto& heights = meterHeights[static_cast<std::size_t>(pose.phase) % meterHeights.size()];
            for (int bar = 0; bar < 4; ++bar) {
                const int height = heights[static_cast<std::size_t>(bar)];
                // Bars sit at columns 0, 2, 4 and 6 and rise from the bottom screen row. Only
                // full-height bars get 'G'.
                canvas.fill(s.x + 2 * bar, s.y + 4 - height, 1, height, height == 4 ? 'G' : 'E');
            }
            return;
        }
        case Face::off:
            return;
    }
}

int shoulderRow(const BotPose& pose) {
    // The body's second row: with y = 0 and crouch 1, this is 0 + 14 + 1 + 1 = 16.
    return pose.y + bodyTop + pose.crouch + 1;
}

void drawArm(Canvas& canvas, const BotPose& pose, Arm arm, bool right) {
    const ArmSprite& sprite = armSprite(arm);
    const Sprite rows = rowsOf(sprite);
    const int width = spriteWidth(rows);
    const int x = right ? mirroredX(sprite.x, width) : sprite.x;
    // For the right arm, x is mirrored and `right` is passed on to stamp, so the left sprite
    // serves both sides.
    canvas.stamp(rows, pose.x + x, shoulderRow(pose) + sprite.dy, right);
}

}  // namespace

Point screenOrigin(const BotPose& pose) {
    // At the rest pose, this is (0 + 4 + 0 + 3, 0 + 5 + 0 + 0 + 2) = (7, 7).
    return {pose.x + headLeft + pose.headX + screenInHead.x,
            pose.y + headTop + pose.crouch + pose.headY + screenInHead.y};
}

Point bulbOrigin(const BotPose& pose) {
    // At the rest pose, this is (10, 2). antennaLean moves the bulb only; drawBot places the stalk
    // without it.
    return {pose.x + 10 + pose.headX + pose.antennaLean, pose.y + 2 + pose.crouch + pose.headY};
}

Point rightHand(const BotPose& pose) {
    const ArmSprite& sprite = armSprite(pose.right);
    const int width = spriteWidth(rowsOf(sprite));
    // Mirrors the sprite's left edge, then mirrors the hand column within the sprite as width − 1
    // − hand.x. For armDown (width 2, x 5, hand column 1), this gives frameSide − 7 at shoulder
    // row + 3, which is row 18 at rest.
    const int x = mirroredX(sprite.x, width) + (width - 1 - sprite.hand.x);
    return {pose.x + x, shoulderRow(pose) + sprite.dy + sprite.hand.y};
}

void drawBot(Canvas& canvas, const BotPose& pose) {
    // The frame's bottom row, where the feet stand unless lifted.
    const int ground = pose.y + frameSide - 1;
    // Feet and legs; a lifted foot rises one pixel.
    const int legRows = 2 - pose.crouch;
    for (const bool right : {false, true}) {
        const int lift = (right ? pose.stepRight : pose.stepLeft) ? 1 : 0;
        // Feet are 3 wide at column 7 and legs 2 wide at column 8; the right side uses their
        // mirrored positions.
        const int footX = pose.x + (right ? mirroredX(7, 3) : 7);
        const int legX = pose.x + (right ? mirroredX(8, 2) : 8);
        canvas.fill(legX, ground - legRows - lift, 2, legRows, 'S');
        canvas.fill(footX, ground - lift, 3, 1, 'M');
    }
    canvas.stamp(bodySprite, pose.x + bodyLeft, pose.y + bodyTop + pose.crouch);
    const Point bulb = bulbOrigin(pose);
    // The 2 × 1 stalk sits two rows under the bulb's top, directly below its 2 × 2 square.
    canvas.fill(pose.x + 10 + pose.headX, bulb.y + 2, 2, 1, 'S');
    canvas.fill(bulb.x, bulb.y, 2, 2, bulbLetter(pose.bulb));
    // The head is drawn after the stalk and bulb, and the arms come last, so raised arms cover the
    // head.
    canvas.stamp(headSprite, pose.x + headLeft + pose.headX, pose.y + headTop + pose.crouch + pose.headY);
    drawFace(canvas, pose);
    drawArm(canvas, pose, pose.left, false);
    drawArm(canvas, pose, pose.right, true);
}

}  // namespace zibble::art
