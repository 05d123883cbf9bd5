#pragma once

#include "behaviour/app_delegate.h"

namespace zibble {

// How long a first tap waits for a second one before it counts as a single tap.
inline constexpr double doubleTapWindow = 0.3;
// Dictation starts this long after a double tap that had to bring the desktop app forward, giving its
// window time to show; at once (on the next turn of the main queue) when the app was already frontmost.
inline constexpr double dictationDelayAfterOpening = 0.8;
// How many times dictation looks for the app's microphone button.
inline constexpr int dictationAttempts = 8;

// The button's action. A first tap waits doubleTapWindow for a second; a second tap within it is a double
// tap, and a third starts a new wait.
void tapped(AppDelegate& mornix);
// Toggles the desktop app (away when frontmost, else forward), then the figure reacts.
void singleTap(AppDelegate& mornix);
// Brings the desktop app forward, queues the start of dictation, then the figure reacts.
void doubleTap(AppDelegate& mornix);
// A tap acknowledges a pending attention request; otherwise a free figure (interruptible, nothing held, not
// seated, lying, at the boom or carrying) plays its tap reaction, waking first when asleep.
void reactToTap(AppDelegate& mornix);

}  // namespace zibble
