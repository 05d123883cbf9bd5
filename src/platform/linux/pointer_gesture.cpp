/*
 * Tracks one button as a small state machine: press records where it started, motion turns it into
 * a drag once the pointer leaves the threshold square, and release reports a tap or a drop and
 * resets the state.
 */
#include "platform/linux/pointer_gesture.h"

#include <cstdlib>

namespace zibble {

void PointerGesture::press(PixelPoint root, PixelPoint local, PixelPoint origin) {
    pressed_ = true;
    dragging_ = false;
    pressRoot_ = root;
    pressLocal_ = local;
    pressOrigin_ = origin;
}

// Example: pressed at root (100, 100) with origin (40, 60), then moved to (130, 95): the window's
// top-left becomes (70, 55).
PixelPoint PointerGesture::originFor(PixelPoint root) const {
    return PixelPoint{pressOrigin_.x + root.x - pressRoot_.x, pressOrigin_.y + root.y - pressRoot_.y};
}

std::optional<PixelPoint> PointerGesture::motion(PixelPoint root) {
    if (!pressed_) return std::nullopt;
    if (!dragging_ &&
        (std::abs(root.x - pressRoot_.x) > threshold_ || std::abs(root.y - pressRoot_.y) > threshold_)) {
        dragging_ = true;
    }
    if (!dragging_) return std::nullopt;
    return originFor(root);
}

PointerGesture::Release PointerGesture::release(PixelPoint root) {
    if (!pressed_) return Release{};
    motion(root);  // a release far from the press without motion events in between is still a drag
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        return Release{Release::Kind::drop, originFor(root)};
    }
    return Release{Release::Kind::tap, pressLocal_};
}

}  // namespace zibble
