/*
 * Plays a frame list on the button by chaining one scheduler timer per frame, and dresses every
 * shown image in the current look. play cancels the pending frame timer so only one chain runs at
 * a time; playStep then shows one frame per timer until the list runs out, shows the rest image
 * and runs the continuation.
 */
#include "behaviour/app_delegate.h"
#include "figure/animations.h"
#include "figure/look.h"

namespace zibble {

// One sequence as the chain of its frame timers shares it: the frames, unchanged while they play, and what
// follows them.
struct AppDelegate::Sequence {
    FrameList frames;
    std::function<void()> then;
};

void AppDelegate::play(FrameList frames, Interruptible flag, std::function<void()> then) {
    // A new sequence cuts off the old one mid-list, and the old one's continuation never runs.
    if (frameTimer) {
        scheduler_.cancel(*frameTimer);
        frameTimer.reset();
    }
    interruptible = flag == Interruptible::yes;
    // Reported before the first frame, with the look as it is at the start.
    if (onPlay) onPlay(PlayedSequence{frames.name, frames.totalSeconds(), interruptible, currentLook()});
    auto sequence = std::make_shared<const Sequence>(Sequence{std::move(frames), std::move(then)});
    // The frame index lives in a shared cell that every timer closure of this sequence captures
    // and advances.
    playStep(std::make_shared<std::size_t>(0), sequence);
}

void AppDelegate::playStep(const std::shared_ptr<std::size_t>& cell,
                           const std::shared_ptr<const Sequence>& sequence) {
    const std::size_t index = *cell;
    // Past the last frame, and at once for an empty list, the rest image is shown before then
    // runs.
    if (index >= sequence->frames.size()) {
        lastShown = restImage();
        if (button) button->show(dress(lastShown));
        if (sequence->then) sequence->then();
        return;
    }
    const Frame& frame = sequence->frames.frames[index];
    lastShown = frame.image;
    if (button) button->show(dress(frame.image));
    *cell = index + 1;
    frameTimer = scheduler_.after(frame.secs, whileAlive([this, cell, sequence] {
                                      // Cleared before stepping, so the handle never names a timer
                                      // that has already fired.
                                      frameTimer.reset();
                                      playStep(cell, sequence);
                                  }));
}

Look AppDelegate::currentLook() const {
    // A forced look wins outright; otherwise a birthday beats night for the hat, so a birthday
    // night gets the party hat.
    if (forcedLook) return *forcedLook;
    Look look;
    if (isBirthdayToday()) {
        look.hat = Hat::party;
    } else if (isNight()) {
        look.hat = Hat::nightcap;
    }
    look.headphones = musicPlaying;
    look.redness = redness;
    return look;
}

ImageRef AppDelegate::dress(const ImageRef& image) const {
    return applyLook(image, currentLook());
}

}  // namespace zibble
