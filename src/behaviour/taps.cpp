/*
 * Handles taps on the button: tapped tells single taps from double taps with a scheduler timer
 * kept in pendingTap. Both kinds act on the desktop app first and then call reactToTap. Delayed
 * callbacks capture the delegate by reference inside whileAlive.
 */
#include "behaviour/taps.h"

#include "behaviour/desktop_app.h"
#include "figure/animations.h"
#include "senses/dictation.h"

namespace zibble {

namespace {

MornixDesktopApp desktopApp(AppDelegate& mornix) {
    return MornixDesktopApp(mornix.workspace(), mornix.accessibility());
}

FrameList wakeThenTapReaction() {
    // Joined into one list so the wake and the reaction play as a single uninterruptible sequence.
    FrameList list{wake().name + "+" + tapReaction().name, wake().frames};
    list.frames.insert(list.frames.end(), tapReaction().frames.begin(), tapReaction().frames.end());
    return list;
}

}  // namespace

void tapped(AppDelegate& mornix) {
    // A pending timer means a second tap inside the window; cancelling it stops the single-tap
    // action, so taps at 0 and 0.2 s give one double tap only.
    if (mornix.pendingTap) {
        mornix.scheduler().cancel(*mornix.pendingTap);
        mornix.pendingTap.reset();
        doubleTap(mornix);
        return;
    }
    mornix.pendingTap =
        mornix.scheduler().after(doubleTapWindow, mornix.whileAlive([&mornix] { singleTap(mornix); }));
}

void singleTap(AppDelegate& mornix) {
    // The fired timer's handle is cleared so the next tap starts a fresh wait.
    mornix.pendingTap.reset();
    MornixDesktopApp app = desktopApp(mornix);
    if (app.isDesktopAppFrontmost()) {
        app.putDesktopAppAway();
    } else {
        app.bringDesktopAppForward();
    }
    reactToTap(mornix);
}

void doubleTap(AppDelegate& mornix) {
    MornixDesktopApp app = desktopApp(mornix);
    // Read before bringing the app forward, since that changes which app is frontmost.
    const bool wasFrontmost = app.isDesktopAppFrontmost();
    app.bringDesktopAppForward();
    // Queued even without a delay, so that the figure's reaction below comes first.
    mornix.scheduler().after(wasFrontmost ? 0.0 : dictationDelayAfterOpening,
                             mornix.whileAlive([&mornix] { startDictation(mornix, dictationAttempts); }));
    reactToTap(mornix);
}

void reactToTap(AppDelegate& mornix) {
    // Acknowledging the request takes the place of the tap reaction.
    if (mornix.needsAttention) {
        mornix.needsAttention = false;
        mornix.refresh();
        return;
    }
    // Any prop, seat, bed or box counts as busy, as does a sequence that may not be interrupted.
    const bool free = mornix.interruptible && !mornix.held && !mornix.inChair && !mornix.holdingBoom &&
                      !mornix.onBed && !mornix.carryingBox;
    if (!free) return;
    FrameList reaction = mornix.asleep ? wakeThenTapReaction() : tapReaction();
    mornix.asleep = false;
    // Replaces whatever is playing; afterwards the chooser picks again.
    mornix.play(std::move(reaction), Interruptible::no, [&mornix] { mornix.tick(); });
}

}  // namespace zibble
