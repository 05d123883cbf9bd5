#pragma once

#include "canvas.h"

namespace zibble::art {

// What the bot's face screen shows.
enum class Face {
    open,     // two square eyes; look moves them
    closed,   // two short lines low on the screen
    happy,    // two arches
    wide,     // tall eyes with a glint
    sad,      // eyes drooping at the outer ends
    squint,   // ">  <", screwed up with laughter
    puzzled,  // one eye open, one squinting
    crossed,  // two red crosses
    check,    // a green check mark
    dots,     // three dots lighting up in turn: `phase` 0…2 lights that many plus one, 3 none
    bar,      // a progress bar filled `phase` of 8 cells
    text,     // lines of text scrolling by `phase`
    meter,    // level bars, `phase` picks their heights
    off,      // a blank screen
};

enum class Arm {
    down,   // hanging at the side
    out,    // straight out sideways
    up,     // raised beside the head
    wave,   // raised and tilted outward
    front,  // bent, hand in front of the body (typing, holding)
};

enum class Bulb { amber, off, red, green, blue, white };

struct Point {
    int x = 0;
    int y = 0;
};

// One pose of the bot. The default is the rest pose.
struct BotPose {
    int x = 0, y = 0;          // whole bot offset; y < 0 lifts it off the ground
    int headX = 0, headY = 0;  // head offset on the body (a lean, a nod, a droop)
    int crouch = 0;            // 0…1: body and head sink while the feet stay
    Face face = Face::open;
    int phase = 0;             // for the faces that animate
    int lookX = 0, lookY = 0;  // -1…1 each: where the eyes look
    Arm left = Arm::down, right = Arm::down;
    Bulb bulb = Bulb::amber;
    int antennaLean = 0;                       // -1…1: the antenna tip bends sideways
    bool stepLeft = false, stepRight = false;  // that foot is lifted one pixel
};

void drawBot(Canvas& canvas, const BotPose& pose);

// Where the right hand is for the given pose (the pixel a held tool's grip sits on).
Point rightHand(const BotPose& pose);
// The top-left pixel of the face screen (8 × 4 pixels).
Point screenOrigin(const BotPose& pose);
// The bulb's top-left pixel (2 × 2).
Point bulbOrigin(const BotPose& pose);

}  // namespace zibble::art
