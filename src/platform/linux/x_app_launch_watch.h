#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/linux/desktop_apps.h"
#include "platform/linux/ewmh_windows.h"
#include "platform/linux/x_event_source.h"

namespace zibble {

// Reports app launches as the window manager lists new windows (_NET_CLIENT_LIST on the root): an app is
// launched when a window of it appears while none of its windows were listed before, so a second window of
// a running app is no launch. Apps already running when the watch starts are not reported. Uses a
// connection of its own, so that the root's events it asks for reach no one else; events are handled on
// the GLib main context. Without a display, or without a window manager that keeps the list, it reports
// nothing.
class XAppLaunchWatch {
  public:
    using Launched = std::function<void(const AppId& app)>;

    // display: as for xcb_connect (null: $DISPLAY). apps is borrowed and outlives the watch.
    XAppLaunchWatch(const char* display, DesktopApps& apps, Launched launched);
    ~XAppLaunchWatch();
    XAppLaunchWatch(const XAppLaunchWatch&) = delete;
    XAppLaunchWatch& operator=(const XAppLaunchWatch&) = delete;

    bool watching() const { return source_ != nullptr; }

  private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
    };
    void handleEvent(const xcb_generic_event_t& event);
    // Reads the client list and reports the apps new in it (none on the first reading).
    void rescan(bool report);

    DesktopApps& apps_;
    Launched launched_;
    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t clientList_ = XCB_ATOM_NONE;
    std::optional<EwmhWindows> windows_;
    std::map<xcb_window_t, AppId> known_;  // the listed windows and their apps
    std::unique_ptr<XEventSource> source_;
};

}  // namespace zibble
