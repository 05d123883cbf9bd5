#pragma once

#include <optional>

#include "platform/linux/strip_geometry.h"

namespace zibble {

// Tells a tap from a drag for one pointer button. A press and release that stay within `dragThreshold`
// pixels of the press are a tap at the press position; once the pointer moves further the press becomes a
// drag that moves the window with the pointer, and its release drops the window where it is.
class PointerGesture {
  public:
    explicit PointerGesture(int dragThreshold) : threshold_(dragThreshold) {}

    // The button went down at `root` (screen pixels), `local` inside the window whose top-left is `origin`.
    void press(PixelPoint root, PixelPoint local, PixelPoint origin);
    // The pointer moved to `root`; while dragging, the window's new top-left.
    std::optional<PixelPoint> motion(PixelPoint root);

    struct Release {
        enum class Kind { nothing, tap, drop };
        Kind kind = Kind::nothing;
        PixelPoint at;  // tap: the press position inside the window; drop: the window's final top-left
    };
    // The button came up at `root`. Without an earlier press it is nothing.
    Release release(PixelPoint root);

    bool pressed() const { return pressed_; }
    bool dragging() const { return dragging_; }

  private:
    PixelPoint originFor(PixelPoint root) const;

    int threshold_;
    bool pressed_ = false;
    bool dragging_ = false;
    PixelPoint pressRoot_, pressLocal_, pressOrigin_;
};

}  // namespace zibble
