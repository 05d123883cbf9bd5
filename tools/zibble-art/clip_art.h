#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "bot.h"
#include "canvas.h"
#include "util/pixels.h"

namespace zibble::art {

// Every clip plays at this rate; the player's loop arithmetic assumes it.
inline constexpr int framesPerSecond = 24;

// One drawn clip: its name in the frames folder and its frames, each frameSide pixels square.
struct ClipArt {
    std::string name;
    std::vector<PixelBuffer> frames;
};

// Draws frame t (0-based) of a clip.
using FramePainter = std::function<void(Canvas& canvas, int t)>;

ClipArt paintClip(std::string name, int frameCount, const FramePainter& paint);

// A pose held for some frames; a clip's timeline is a list of them.
struct Key {
    int frames;
    BotPose pose;
};
using Timeline = std::initializer_list<Key>;

int lengthOf(Timeline timeline);
// The pose shown at frame t; past the end, the last one.
BotPose poseAt(Timeline timeline, int t);

// Extra drawing on top of (or behind) the bot for frame t in the given pose.
using Overlay = std::function<void(Canvas& canvas, int t, const BotPose& pose)>;

// A clip that plays a timeline, with optional drawing behind and in front of the bot.
ClipArt posedClip(std::string name, Timeline timeline, const Overlay& front = {}, const Overlay& behind = {});

// The clips, grouped by the file that draws them.
void addRestAndShapes(std::vector<ClipArt>& clips);
void addTrips(std::vector<ClipArt>& clips);
void addReactions(std::vector<ClipArt>& clips);
void addWorkAndIdle(std::vector<ClipArt>& clips);

// Every clip the bot ships, sorted by name.
std::vector<ClipArt> allClips();

}  // namespace zibble::art
