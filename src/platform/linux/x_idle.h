#pragma once

#include <xcb/xcb.h>

#include "platform/idle.h"

namespace zibble {

// The user's idle time from the X server's screen-saver extension (keyboard and pointer of every device).
class XcbIdle final : public Idle {
  public:
    XcbIdle(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root) {}
    // 0 when the server has no screen-saver extension.
    double secondsSinceLastInput() override;

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
};

}  // namespace zibble
