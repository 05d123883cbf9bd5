/*
 * Reads EWMH and ICCCM window properties over XCB and sends requests to the window manager. The
 * constructor interns every atom once. propertyBytes fetches one property's raw bytes with a
 * synchronous round trip, cardinals reads those bytes as 32-bit values, and the public queries
 * build on the two. Changes are client messages to the root window, plus one checked map request
 * for restore.
 */
#include "platform/linux/ewmh_windows.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/linux/x_screen.h"

namespace zibble {
namespace {

constexpr std::uint32_t iconicState = 3;    // ICCCM WM_STATE / WM_CHANGE_STATE
constexpr std::uint32_t sourcePager = 2;    // EWMH source indication: a pager acting for the user
constexpr std::uint32_t maxWindows = 4096;  // more clients than any desktop has

// XCB replies and errors are malloc'd, so they are freed with free.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

}  // namespace

EwmhWindows::EwmhWindows(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root) {
    const std::vector<xcb_atom_t> a =
        internAtoms(connection, {"_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW",
                                 "_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING", "WM_STATE", "_NET_WM_STATE",
                                 "_NET_WM_STATE_HIDDEN", "WM_CHANGE_STATE"});
    // Assigned by position, so the names above must stay in the same order as the Atoms fields.
    atoms_ = {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]};
}

std::string EwmhWindows::propertyBytes(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                       std::uint32_t maxBytes) {
    // A None window or atom skips the round trip.
    if (window == XCB_NONE || property == XCB_ATOM_NONE) return {};
    xcb_generic_error_t* error = nullptr;
    // The length is in 32-bit units rounded up: 1024 bytes ask for 256 units and 4 bytes for 1; a
    // longer value is cut off.
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, type, 0, (maxBytes + 3) / 4),
        &error));
    std::free(error);  // a window that is gone
    // A missing property comes back with type None; one of another type comes back with no value
    // and fails the length check.
    if (!reply || reply->type == XCB_ATOM_NONE) return {};
    const int length = xcb_get_property_value_length(reply.get());
    if (length <= 0) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(length));
}

std::vector<std::uint32_t> EwmhWindows::cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                                  std::uint32_t maxCount) {
    const std::string bytes = propertyBytes(window, property, type, maxCount * 4);
    // Only whole 32-bit values are kept: 10 bytes give 2 values and the last 2 bytes are dropped.
    std::vector<std::uint32_t> values(bytes.size() / 4);
    if (!values.empty()) std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

std::vector<xcb_window_t> EwmhWindows::clientWindows() {
    return cardinals(root_, atoms_.clientList, XCB_ATOM_WINDOW, maxWindows);
}

std::vector<xcb_window_t> EwmhWindows::stackedWindows() {
    std::vector<xcb_window_t> stacked =
        cardinals(root_, atoms_.clientListStacking, XCB_ATOM_WINDOW, maxWindows);
    // An empty stacking list also falls back to the client list.
    return stacked.empty() ? clientWindows() : stacked;
}

std::optional<xcb_window_t> EwmhWindows::activeWindow() {
    const std::vector<std::uint32_t> active = cardinals(root_, atoms_.activeWindow, XCB_ATOM_WINDOW, 1);
    if (active.empty() || active[0] == XCB_NONE) return std::nullopt;
    return active[0];
}

WindowClass EwmhWindows::windowClass(xcb_window_t window) {
    return windowClassFromProperty(propertyBytes(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 1024));
}

std::optional<ProcessId> EwmhWindows::processOf(xcb_window_t window) {
    const std::vector<std::uint32_t> pid = cardinals(window, atoms_.wmPid, XCB_ATOM_CARDINAL, 1);
    // Zero and anything above 0x7fffffff, the largest positive signed 32-bit value, give none.
    if (pid.empty() || pid[0] == 0 || pid[0] > 0x7fffffffU) return std::nullopt;
    return static_cast<ProcessId>(pid[0]);
}

std::string EwmhWindows::title(xcb_window_t window) {
    std::string name = propertyBytes(window, atoms_.wmName, atoms_.utf8String, 4096);
    // An empty _NET_WM_NAME also falls back to the legacy WM_NAME string.
    if (name.empty()) name = propertyBytes(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 4096);
    return name;
}

bool EwmhWindows::isMinimized(xcb_window_t window) {
    // WM_STATE's first value is the ICCCM state.
    const std::vector<std::uint32_t> state = cardinals(window, atoms_.wmState, atoms_.wmState, 1);
    if (!state.empty() && state[0] == iconicState) return true;
    for (const std::uint32_t atom : cardinals(window, atoms_.netWmState, XCB_ATOM_ATOM, 64))
        if (atom == atoms_.hidden && atom != XCB_ATOM_NONE) return true;
    return false;
}

void EwmhWindows::sendToRoot(xcb_window_t window, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1,
                             std::uint32_t d2) {
    if (window == XCB_NONE || type == XCB_ATOM_NONE) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    message.data.data32[0] = d0;
    message.data.data32[1] = d1;
    message.data.data32[2] = d2;
    // xcb_send_event takes exactly 32 bytes; the static_assert proves the client message fills
    // them.
    char event[32]{};
    static_assert(sizeof(message) == sizeof(event));
    std::memcpy(event, &message, sizeof(event));
    // Sent to the root with both substructure masks, as EWMH requires for requests the window
    // manager must see; the flush sends it at once.
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, event);
    xcb_flush(connection_);
}

void EwmhWindows::minimize(xcb_window_t window) {
    sendToRoot(window, atoms_.changeState, iconicState);
}

void EwmhWindows::restore(xcb_window_t window) {
    if (window == XCB_NONE) return;
    // Checked, so that a window that is gone costs an answer rather than an error among the events.
    std::free(xcb_request_check(connection_, xcb_map_window_checked(connection_, window)));
}

void EwmhWindows::activate(xcb_window_t window) {
    // Source indication 2 (pager), the current time as timestamp, and no currently active window
    // of ours.
    sendToRoot(window, atoms_.activeWindow, sourcePager, XCB_CURRENT_TIME, 0);
}

}  // namespace zibble
