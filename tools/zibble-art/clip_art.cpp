/*
 * Turns painting functions into clips. paintClip runs a painter once per frame on a fresh Canvas
 * and keeps a copy of each result. posedClip builds such a painter from a timeline, drawing the
 * behind overlay, then the bot, then the front overlay. allClips gathers every group and orders
 * the clips by name.
 */
#include "clip_art.h"

#include <algorithm>

namespace zibble::art {

ClipArt paintClip(std::string name, int frameCount, const FramePainter& paint) {
    ClipArt clip{std::move(name), {}};
    for (int t = 0; t < frameCount; ++t) {
        Canvas canvas;
        paint(canvas, t);
        clip.frames.push_back(canvas.pixels());
    }
    return clip;
}

int lengthOf(Timeline timeline) {
    int total = 0;
    for (const Key& key : timeline)
        total += key.frames;
    return total;
}

BotPose poseAt(Timeline timeline, int t) {
    BotPose pose;
    for (const Key& key : timeline) {
        pose = key.pose;
        // Walks the keys subtracting their lengths: for {2, a}, {3, b}, t 4 skips a leaving t 2
        // and stops on b. Past the end the last key stays, and an empty timeline gives a default
        // pose.
        if (t < key.frames) break;
        t -= key.frames;
    }
    return pose;
}

ClipArt posedClip(std::string name, Timeline timeline, const Overlay& front, const Overlay& behind) {
    // The painter runs only inside paintClip, while the timeline it reads is still alive.
    return paintClip(std::move(name), lengthOf(timeline), [&](Canvas& canvas, int t) {
        const BotPose pose = poseAt(timeline, t);
        if (behind) behind(canvas, t, pose);
        drawBot(canvas, pose);
        if (front) front(canvas, t, pose);
    });
}

std::vector<ClipArt> allClips() {
    std::vector<ClipArt> clips;
    addRestAndShapes(clips);
    addTrips(clips);
    addReactions(clips);
    addWorkAndIdle(clips);
    std::sort(clips.begin(), clips.end(), [](const ClipArt& a, const ClipArt& b) { return a.name < b.name; });
    return clips;
}

}  // namespace zibble::art
