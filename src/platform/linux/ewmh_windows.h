#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/linux/window_app_matching.h"
#include "platform/workspace.h"

namespace zibble {

// Other applications' top-level windows as the window manager lists them (EWMH and ICCCM properties on
// the root and on each client). Requests that change a window go to the window manager, which carries
// them out; nothing waits for it. A window that vanished between two calls reads as nothing.
class EwmhWindows {
  public:
    // The connection and root are borrowed and outlive this object.
    EwmhWindows(xcb_connection_t* connection, xcb_window_t root);

    // The managed windows in the order they were first mapped (_NET_CLIENT_LIST); empty without a window
    // manager that keeps the list.
    std::vector<xcb_window_t> clientWindows();
    // The same windows from bottom to top (_NET_CLIENT_LIST_STACKING, else the client list).
    std::vector<xcb_window_t> stackedWindows();
    // The window with the keyboard focus (_NET_ACTIVE_WINDOW); none when no window is active.
    std::optional<xcb_window_t> activeWindow();

    WindowClass windowClass(xcb_window_t window);
    // _NET_WM_PID; none when the client does not say.
    std::optional<ProcessId> processOf(xcb_window_t window);
    // _NET_WM_NAME, else WM_NAME; empty when untitled.
    std::string title(xcb_window_t window);
    // Iconic (WM_STATE) or hidden (_NET_WM_STATE_HIDDEN).
    bool isMinimized(xcb_window_t window);

    // Asks the window manager to iconify the window (ICCCM WM_CHANGE_STATE).
    void minimize(xcb_window_t window);
    // Maps an iconic window again, which turns it normal (ICCCM).
    void restore(xcb_window_t window);
    // Asks the window manager to raise and focus the window, de-iconifying it (_NET_ACTIVE_WINDOW, as a
    // pager would).
    void activate(xcb_window_t window);

  private:
    std::string propertyBytes(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                              std::uint32_t maxBytes);
    std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                         std::uint32_t maxCount);
    void sendToRoot(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1 = 0,
                    std::uint32_t d2 = 0);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    struct Atoms {
        xcb_atom_t clientList, clientListStacking, activeWindow, wmPid, wmName, utf8String, wmState,
            netWmState, hidden, changeState;
    } atoms_{};
};

}  // namespace zibble
