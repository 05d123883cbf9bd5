// Accessibility on a real desktop session: the switch that grants access lives on the session bus (the
// integration script starts a private one, whose accessibility bus launcher starts on demand); windows come
// from a real X server, the test standing in for the window manager. Run only when the script sets
// ZIBBLE_TEST_DISPLAY.
#include "platform/linux/atspi_accessibility.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/x_screen.h"

namespace zibble {
namespace {

using namespace std::string_literals;

TEST(Accessibility, WithoutASessionNothingIsTrustedOrFound) {
    xcb_connection_t* none = nullptr;
    // xcb_connect returns a connection object even when the display cannot be reached; it is only
    // in an error state, so EwmhWindows gets a dead connection and no root, and the connection
    // still has to be freed at the end.
    EwmhWindows windows(none = xcb_connect("unix:/nonexistent-zibble-display", nullptr), XCB_NONE);
    // With no session bus and no reachable display, each query must answer empty or "no element"
    // rather than fail.
    AtspiAccessibility accessibility(nullptr, windows);
    EXPECT_FALSE(accessibility.trusted(AccessPrompt::yes));
    EXPECT_EQ(accessibility.applicationElement(0), nullptr);
    EXPECT_EQ(accessibility.attribute(nullptr, "AXWindows"), std::nullopt);
    EXPECT_EQ(accessibility.performAction(nullptr, "AXPress"), axNoElement);
    accessibility.setAttribute(nullptr, "AXMinimized", true);  // no effect, no crash
    xcb_disconnect(none);
}

class AccessibilityXTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("ZIBBLE_TEST_DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "set ZIBBLE_TEST_DISPLAY to run against an X server";
        int screenNumber = 0;
        manager = xcb_connect(display, &screenNumber);
        // Every window in these tests is created through manager, which plays the window manager;
        // client is the separate connection the code under test reads and sends through.
        ASSERT_EQ(xcb_connection_has_error(manager), 0);
        root = screenOfDisplay(manager, screenNumber)->root;
        client = xcb_connect(display, nullptr);
        const auto a = internAtoms(manager, {"_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW", "_NET_WM_PID",
                                             "WM_STATE", "WM_CHANGE_STATE"});
        clientList = a[0], activeWindow = a[1], wmPid = a[2], wmState = a[3], changeState = a[4];
        // The X server lets only one client select SubstructureRedirect on the root, so the check
        // fails if a real window manager is running on the display.
        const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        ASSERT_EQ(xcb_request_check(manager, xcb_change_window_attributes_checked(
                                                 manager, root, XCB_CW_EVENT_MASK, &redirect)),
                  nullptr);
        // What an earlier test listed is gone with its windows.
        xcb_delete_property(manager, root, clientList);
        xcb_delete_property(manager, root, activeWindow);
        // Errors are ignored here, so session may be null; the test that needs it asserts that it
        // is not.
        session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        // accessibility is built on *windows, so TearDown resets it first and then windows, the
        // reverse of this order.
        windows.emplace(client, root);
        accessibility.emplace(session, *windows);
    }
    void TearDown() override {
        accessibility.reset();
        windows.reset();
        if (session) g_object_unref(session);
        if (client) xcb_disconnect(client);
        if (manager) xcb_disconnect(manager);
    }

    // The window is created but never mapped. It gets a _NET_WM_PID and a WM_NAME title, and
    // _NET_CLIENT_LIST is rewritten with every window made so far, in creation order, which is the
    // order the code under test sees them in.
    xcb_window_t makeWindow(std::uint32_t pid, const std::string& title) {
        const xcb_window_t window = xcb_generate_id(manager);
        xcb_create_window(manager, XCB_COPY_FROM_PARENT, window, root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, window, wmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
        listed.push_back(window);
        setRoot(clientList, listed);
        return window;
    }
    // Replaces the whole root property with the list, then syncs so that the change has been
    // applied before the code under test reads it over its own connection.
    void setRoot(xcb_atom_t property, const std::vector<xcb_window_t>& list) {
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, root, property, XCB_ATOM_WINDOW, 32,
                            static_cast<std::uint32_t>(list.size()), list.data());
        sync(manager);
    }
    // A GetInputFocus round trip: X handles a connection's requests in order, so once the reply
    // arrives every earlier request on c has been processed.
    static void sync(xcb_connection_t* c) {
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    // Client messages that reached the window manager: (window, type, first datum).
    std::vector<std::tuple<xcb_window_t, xcb_atom_t, std::uint32_t>> messages() {
        // Syncing client first makes sure the messages it sent have reached the server; syncing
        // manager then makes sure the resulting events have arrived before the queue is drained.
        sync(client);
        sync(manager);
        std::vector<std::tuple<xcb_window_t, xcb_atom_t, std::uint32_t>> seen;
        while (xcb_generic_event_t* event = xcb_poll_for_event(manager)) {
            // Clearing the top bit, which X sets on events delivered through SendEvent, lets the
            // client messages sent by the code under test match XCB_CLIENT_MESSAGE.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
                seen.emplace_back(m->window, m->type, m->data.data32[0]);
            }
            // Every queued event is freed and drained, including the ones that are ignored, so the
            // next call sees only what came after.
            std::free(event);
        }
        return seen;
    }

    xcb_connection_t* manager = nullptr;
    xcb_connection_t* client = nullptr;
    xcb_window_t root = XCB_NONE;
    // Filled in SetUp in the same order as the names passed to internAtoms.
    xcb_atom_t clientList{}, activeWindow{}, wmPid{}, wmState{}, changeState{};
    std::vector<xcb_window_t> listed;
    GDBusConnection* session = nullptr;
    std::optional<EwmhWindows> windows;
    std::optional<AtspiAccessibility> accessibility;
};

// Properties.Set switches IsEnabled off through the launcher at org.a11y.Bus, which the bus starts
// on demand; a null reply within the 5000 ms timeout means it never started.
TEST_F(AccessibilityXTest, AskingWithAPromptTurnsAccessibilityOnForTheSession) {
    ASSERT_NE(session, nullptr) << "the script starts a session bus";
    // Off to begin with, whatever the session's settings say.
    GVariant* reply = g_dbus_connection_call_sync(
        session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
        g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(FALSE)), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    ASSERT_NE(reply, nullptr) << "the accessibility bus launcher did not start";
    g_variant_unref(reply);
    EXPECT_FALSE(accessibility->trusted(AccessPrompt::no));
    EXPECT_FALSE(accessibility->trusted(AccessPrompt::no));   // asking without a prompt changes nothing
    EXPECT_FALSE(accessibility->trusted(AccessPrompt::yes));  // the answer of the moment, as it stood
    // trusted(AccessPrompt::yes) answered false but is expected to turn accessibility on
    // afterwards. For up to 3 seconds the loop dispatches whatever is pending on the default main
    // context and asks again without a prompt.
    bool trusted = false;
    const gint64 end = g_get_monotonic_time() + 3 * G_USEC_PER_SEC;
    while (!trusted && g_get_monotonic_time() < end) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        trusted = accessibility->trusted(AccessPrompt::no);
    }
    EXPECT_TRUE(trusted);
}

TEST_F(AccessibilityXTest, WindowsOfTheAppAreElementsThatMinimizeAndRaise) {
    const xcb_window_t first = makeWindow(4242, "Notes");
    makeWindow(4343, "Other app");
    const xcb_window_t second = makeWindow(4242, "Notes 2");
    // A WM_STATE property holds the state, here 3, the ICCCM iconic state, and an icon window of
    // None, which marks "Notes 2" as minimized.
    const std::uint32_t iconic[] = {3, XCB_NONE};
    xcb_change_property(manager, XCB_PROP_MODE_REPLACE, second, wmState, wmState, 32, 2, iconic);
    setRoot(activeWindow, {first});

    const AXElement app = accessibility->applicationElement(4242);
    ASSERT_NE(app, nullptr);
    // Asking twice for the same process must return the same element, so elements can be compared
    // by identity.
    EXPECT_EQ(accessibility->applicationElement(4242), app);  // the same element each time

    // Only the two windows of process 4242 are listed, in _NET_CLIENT_LIST order, so index 0 is
    // "Notes" and index 1 is the iconic "Notes 2".
    const auto appWindows = axValueAs<std::vector<AXElement>>(accessibility->attribute(app, "AXWindows"));
    ASSERT_TRUE(appWindows);
    ASSERT_EQ(appWindows->size(), 2u);
    const AXElement focused = *axValueAs<AXElement>(accessibility->attribute(app, "AXFocusedWindow"));
    EXPECT_EQ(focused, (*appWindows)[0]);
    EXPECT_EQ(axValueAs<AXElement>(accessibility->attribute(app, "AXMainWindow")),
              focused);  // not the iconic one
    EXPECT_EQ(axValueAs<bool>(accessibility->attribute((*appWindows)[0], "AXMinimized")), false);
    EXPECT_EQ(axValueAs<bool>(accessibility->attribute((*appWindows)[1], "AXMinimized")), true);
    EXPECT_EQ(axValueAs<std::string>(accessibility->attribute(focused, "AXTitle")), "Notes");
    EXPECT_EQ(axValueAs<AXElement>(accessibility->attribute(focused, "AXParent")), app);
    // Drains any earlier events so that the check below sees only what these calls send.
    messages();

    // Minimizing sends WM_CHANGE_STATE with the iconic state to the window, raising sends
    // _NET_ACTIVE_WINDOW with source 2, and the unsupported AXPress sends nothing, so exactly
    // these two messages arrive, in call order.
    accessibility->setAttribute(focused, "AXMinimized", true);
    EXPECT_EQ(accessibility->performAction((*appWindows)[1], "AXRaise"), axActionDone);
    EXPECT_EQ(accessibility->performAction(focused, "AXPress"), axActionUnsupported);
    using Message = std::tuple<xcb_window_t, xcb_atom_t, std::uint32_t>;
    EXPECT_EQ(messages(), (std::vector<Message>{{first, changeState, 3}, {second, activeWindow, 2}}));

    // Another app's window is not this app's focused window.
    setRoot(activeWindow, {listed[1]});
    EXPECT_EQ(accessibility->attribute(app, "AXFocusedWindow"), std::nullopt);
    // An unknown process still yields an element, unlike the sessionless case above, and its
    // window list is empty rather than absent.
    EXPECT_EQ(accessibility->attribute(accessibility->applicationElement(9999), "AXWindows"),
              std::optional<AXValue>(std::vector<AXElement>{}));
}

}  // namespace
}  // namespace zibble
