#pragma once

#include <xcb/xcb.h>

#include <functional>

typedef struct _GSource GSource;

namespace zibble {

// Delivers the events of an X connection on the default GLib main context. Before the loop waits it flushes
// the requests made since, so callers never flush themselves. Events that xcb queued while waiting for a
// reply are delivered too, without waiting for the socket to become readable again.
class XEventSource {
  public:
    using Handler = std::function<void(const xcb_generic_event_t& event)>;

    // onLost runs once when the connection breaks (the X server went away).
    XEventSource(xcb_connection_t* connection, Handler handler, std::function<void()> onLost);
    ~XEventSource();
    XEventSource(const XEventSource&) = delete;
    XEventSource& operator=(const XEventSource&) = delete;

    struct State;  // shared with the GLib callbacks

  private:
    State* state_;
    GSource* source_;
};

}  // namespace zibble
