#pragma once

// Every animation the figure plays apart from the scenes (scenes.h). Fixed animations are built once, on
// first use, and kept for the life of the process: playing one again shows the very same image objects, so
// the look overlay's cache serves them after the first pass. Each list's `name` is the animation's name as
// used here (for example "typingStart"), which logs, tests and the simulator print. Built animations contain
// random choices or depend on an argument and are made anew on every call.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "figure/pose.h"
#include "platform/random.h"
#include "util/frame.h"

namespace zibble {

// The neutral pose as a single image.
ImageRef restImage();

// The 20 laptop frames as images, index 0 to 19.
const std::vector<ImageRef>& laptopImages();
// Steps from … to − 1 of the laptop sequence as frames of ticks / 12 seconds, named "laptopFrames"; the
// range is clipped to the sequence's 36 steps. (The name laptopFrames itself is taken by the table of the 20
// laptop grids in tables.h.)
FrameList laptopStepFrames(int from, int to);

// --- Usage limits --------------------------------------------------------------------------------------
// The "SLOW" sign rises from below, bobs and sinks (16 frames, 3.79 s).
const FrameList& limitSlow();
// The slow sign folds shut and unfolds as a stop sign, wide-eyed (23 frames, 5.07 s).
const FrameList& limitStop();
// A battery fills up, then happy hops with confetti (19 frames, 3.02 s).
const FrameList& limitReset();

// --- Poses ---------------------------------------------------------------------------------------------
const FrameList& blink();
const FrameList& doubleBlink();
const FrameList& lookAround();
const FrameList& hello();
const FrameList& tapReaction();
const FrameList& stretch();
const FrameList& sparkle();
const FrameList& yawn();
const FrameList& attention();
const FrameList& question();
const FrameList& readingStart();
const FrameList& readingStop();
const FrameList& commandStart();
const FrameList& commandLoop();
const FrameList& commandStop();
const FrameList& commandPassed();
const FrameList& commandFailed();
const FrameList& boxStart();
const FrameList& boxLoop();
const FrameList& boxStop();
const FrameList& fallAsleep();
const FrameList& sleepLoop();
const FrameList& doze();
const FrameList& wake();
const FrameList& musicLoop();
const FrameList& birthdayParty();

// --- Typing on the laptop ------------------------------------------------------------------------------
// The laptop sequence is cut where frame 10 first shows (end of the start) and where frame 13 first shows
// (beginning of the stop).
const FrameList& typingStart();
const FrameList& typingCycle();
const FrameList& typingLoop();
// The put-away steps, then a happy pose for 0.6 s.
const FrameList& typingStop();

// --- Built anew on every call ------------------------------------------------------------------------
// Reading with glasses for a random 0.8…1.8 s, a blink one time in four, a page turn (5 or 7 frames).
FrameList readingLoop(Random& random);
// Sitting by candle light, 12…28 frames, then one of four endings (14 to 33 frames); the flame flickers
// across the whole list.
FrameList nightIdle(Random& random);
// One of blink, doubleBlink, lookAround, sparkle, stretch and yawn, by weight; yawns are common at night.
// The list keeps the chosen animation's name.
FrameList idleFlourish(bool night, Random& random);
// 14 frames of image with up to three small agents walking off to the right (leaving) or coming back from
// the right and vanishing into the figure.
FrameList agentTrip(ImageRef image, bool leaving);

// The start, loop and stop of each kind of work; the reading loop is built anew on every call.
FrameList startAnimation(Activity activity);
FrameList loopAnimation(Activity activity, Random& random);
FrameList stopAnimation(Activity activity);

// --- Lookup by name --------------------------------------------------------------------------------
// The names of every fixed frame list, these and the scenes', in the order of the library's tables.
std::span<const std::string_view> fixedAnimationNames();
// The fixed frame list of that name (building it on first use); none for other names.
const FrameList* fixedAnimationNamed(std::string_view name);

}  // namespace zibble
