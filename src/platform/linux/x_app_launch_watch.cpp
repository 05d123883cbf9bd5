/*
 * Watches, on its own X connection, for applications that open their first window. The constructor
 * subscribes to property changes on the root window and seeds known_ with a silent rescan; every
 * later change of _NET_CLIENT_LIST triggers rescan(true), which maps each listed client window to
 * an app id and reports apps present now but absent before. If the connection or screen fails, the
 * constructor returns early and no event source is created, so nothing is ever reported.
 */
#include "platform/linux/x_app_launch_watch.h"

#include <utility>
#include <vector>

#include "platform/linux/x_screen.h"

namespace zibble {

XAppLaunchWatch::XAppLaunchWatch(const char* display, DesktopApps& apps, Launched launched)
    : apps_(apps), launched_(std::move(launched)) {
    int screenNumber = 0;
    connection_.reset(xcb_connect(display, &screenNumber));
    if (xcb_connection_has_error(connection_.get())) return;
    const xcb_screen_t* screen = screenOfDisplay(connection_.get(), screenNumber);
    if (!screen) return;
    root_ = screen->root;
    clientList_ = internAtoms(connection_.get(), {"_NET_CLIENT_LIST"})[0];
    windows_.emplace(connection_.get(), root_);
    // Property changes of the root only: this connection's mask, nobody else's.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_.get(), root_, XCB_CW_EVENT_MASK, &mask);
    // The first scan does not report, so apps already open at start are not announced as launched.
    rescan(false);
    source_ = std::make_unique<XEventSource>(
        connection_.get(), [this](const xcb_generic_event_t& event) { handleEvent(event); }, [] {});
}

XAppLaunchWatch::~XAppLaunchWatch() {
    // The event source is dropped first so no callback reaches this object while its other members
    // are being destroyed.
    source_.reset();
}

void XAppLaunchWatch::handleEvent(const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return;
    const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if (change.window == root_ && change.atom == clientList_) rescan(true);
}

void XAppLaunchWatch::rescan(bool report) {
    std::vector<AppId> before;
    for (const auto& [window, app] : known_)
        before.push_back(app);
    std::map<xcb_window_t, AppId> now;
    std::vector<AppId> present;
    for (const xcb_window_t window : windows_->clientWindows()) {
        // A window keeps the app resolved when it was first seen, so WM_CLASS is read once per
        // window.
        const auto knownWindow = known_.find(window);
        std::optional<AppId> app;
        if (knownWindow != known_.end()) {
            app = knownWindow->second;
        } else {
            app = appIdForWindow(windows_->windowClass(window), apps_.installed());
        }
        // Windows without WM_CLASS are left out of both the map and the present list.
        if (!app) continue;
        now[window] = *app;
        present.push_back(*app);
    }
    // Windows no longer listed drop out here, so an app whose windows all closed counts as new
    // when it opens one again.
    known_ = std::move(now);
    if (!report || !launched_) return;
    for (const AppId& app : newlyPresentApps(before, present))
        launched_(app);
}

}  // namespace zibble
