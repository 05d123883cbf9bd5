// The workspace on a real X server, with the test standing in for the window manager: it lists its own
// windows on the root and takes the requests sent to it. Runs only when ZIBBLE_TEST_DISPLAY names a display
// (the integration script starts Xvfb and sets it).
#include "platform/linux/ewmh_workspace.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "desktop_apps_fixture.h"
#include "platform/linux/x_screen.h"

namespace zibble {
namespace {

using namespace std::string_literals;

// What the stand-in window manager was asked.
struct Request {
    // Map requests carry only a window; the defaulted type and data0 stay zero, so equality still
    // compares them.
    enum Kind { message, map } kind;
    xcb_window_t window;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint32_t data0 = 0;
    bool operator==(const Request&) const = default;
};

class WorkspaceXTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("ZIBBLE_TEST_DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "set ZIBBLE_TEST_DISPLAY to run against an X server";
        int screenNumber = 0;
        manager = xcb_connect(display, &screenNumber);
        ASSERT_EQ(xcb_connection_has_error(manager), 0);
        root = screenOfDisplay(manager, screenNumber)->root;
        client = xcb_connect(display, nullptr);
        ASSERT_EQ(xcb_connection_has_error(client), 0);
        const auto a = internAtoms(manager, {"_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW", "_NET_WM_PID",
                                             "WM_STATE", "WM_CHANGE_STATE"});
        clientList = a[0], activeWindow = a[1], wmPid = a[2], wmState = a[3], changeState = a[4];
        // SubstructureRedirect turns a client's attempts to map a window into MapRequest events
        // for this connection instead of mapping the window; requests() collects those events.
        const std::uint32_t redirect =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            manager, xcb_change_window_attributes_checked(manager, root, XCB_CW_EVENT_MASK, &redirect));
        ASSERT_EQ(error, nullptr) << "another window manager runs on this display";
        // What an earlier test listed is gone with its windows.
        xcb_delete_property(manager, root, clientList);
        xcb_delete_property(manager, root, activeWindow);
        // apps is a member, constructed before SetUp runs, and reads the fixture folder; workspace
        // is built on both apps and *windows, and TearDown resets it first.
        windows.emplace(client, root);
        workspace.emplace(*windows, apps);
    }
    void TearDown() override {
        workspace.reset();
        windows.reset();
        if (client) xcb_disconnect(client);
        if (manager) xcb_disconnect(manager);
    }

    // WM_CLASS holds two NUL-terminated strings, instance then class, which is why callers pass
    // std::string literals with the s suffix so that the embedded NULs are kept.
    xcb_window_t makeWindow(const std::string& wmClass, std::uint32_t pid) {
        const xcb_window_t window = xcb_generate_id(manager);
        xcb_create_window(manager, XCB_COPY_FROM_PARENT, window, root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, window, wmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
        listed.push_back(window);
        setRootWindows(clientList, listed);
        return window;
    }
    void setRootWindows(xcb_atom_t property, const std::vector<xcb_window_t>& list) {
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, root, property, XCB_ATOM_WINDOW, 32,
                            static_cast<std::uint32_t>(list.size()), list.data());
        sync(manager);
    }
    // Gives the window a WM_STATE of 3, the ICCCM iconic state, with no icon window, and syncs so
    // that the state is in place before the next call.
    void setIconic(xcb_window_t window) {
        const std::uint32_t state[] = {3, XCB_NONE};
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, state);
        sync(manager);
    }
    // A GetInputFocus round trip: once the reply arrives, the server has processed every earlier
    // request on c.
    static void sync(xcb_connection_t* c) {
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    // The requests that reached the window manager since the last call.
    std::vector<Request> requests() {
        // client is synced first so that its requests have reached the server, then manager so
        // that the resulting events have been queued for it.
        sync(client);
        sync(manager);
        std::vector<Request> seen;
        while (xcb_generic_event_t* event = xcb_poll_for_event(manager)) {
            // The top bit marks events delivered through SendEvent; clearing it lets the client
            // messages match.
            const int type = event->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
                seen.push_back({Request::message, m->window, m->type, m->data.data32[0]});
            } else if (type == XCB_MAP_REQUEST) {
                // The map request comes to this connection only because of the redirect selected
                // in SetUp.
                seen.push_back({Request::map, reinterpret_cast<xcb_map_request_event_t*>(event)->window});
            }
            std::free(event);
        }
        return seen;
    }

    xcb_connection_t* manager = nullptr;
    xcb_connection_t* client = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t clientList{}, activeWindow{}, wmPid{}, wmState{}, changeState{};
    std::vector<xcb_window_t> listed;
    DesktopApps apps;
    std::optional<EwmhWindows> windows;
    std::optional<EwmhWorkspace> workspace;
};

TEST_F(WorkspaceXTest, FindsAppsByTheirWindowsAndNamesThem) {
    // Notes is found through its StartupWMClass, notes-window; Plain's window class is its desktop
    // id itself; and the stray window's class names no desktop file at all.
    const xcb_window_t notes = makeWindow("notes\0notes-window\0"s, 4242);
    const xcb_window_t plain = makeWindow("Plain\0org.example.Plain\0"s, 4343);
    makeWindow("stray\0Unknown\0"s, 4444);
    makeWindow("notes\0notes-window\0"s, 4242);
    makeWindow("notes\0notes-window\0"s, 4545);  // a second instance

    EXPECT_EQ(workspace->frontmostAppId(), std::nullopt);  // nothing active
    setRootWindows(activeWindow, {plain});
    EXPECT_EQ(workspace->frontmostAppId(), "org.example.Plain");
    setRootWindows(activeWindow, {notes});
    EXPECT_EQ(workspace->frontmostAppId(), "org.example.Notes");

    // Process 4242 owns two windows but appears once, followed by the second instance, 4545. A
    // class with no desktop file, such as "Unknown", still matches its own windows.
    EXPECT_EQ(workspace->runningApplications("org.example.Notes"), (std::vector<ProcessId>{4242, 4545}));
    EXPECT_EQ(workspace->runningApplications("org.example.Plain.desktop"), std::vector<ProcessId>{4343});
    EXPECT_EQ(workspace->runningApplications("Unknown"), std::vector<ProcessId>{4444});
    EXPECT_EQ(workspace->runningApplications("org.example.Missing"), std::vector<ProcessId>{});

    EXPECT_EQ(workspace->applicationName(4242), "Notes");
    // With no desktop file, the window class serves as the name; a process with no listed window
    // has no name.
    EXPECT_EQ(workspace->applicationName(4444), "Unknown");
    EXPECT_EQ(workspace->applicationName(9999), std::nullopt);
    EXPECT_EQ(workspace->applicationLocation("org.example.Notes"),
              (fixtureApplications() / "org.example.Notes.desktop").string());
    EXPECT_EQ(workspace->applicationLocation("org.example.Missing"), std::nullopt);
}

TEST_F(WorkspaceXTest, HidesAndShowsEveryWindowOfTheProcess) {
    const xcb_window_t first = makeWindow("notes\0notes-window\0"s, 4242);
    makeWindow("Plain\0org.example.Plain\0"s, 4343);
    const xcb_window_t second = makeWindow("notes\0notes-window\0"s, 4242);
    // Drains the events from creating the windows, so each check below sees only its own calls.
    requests();

    setIconic(second);
    // The only request expected is WM_CHANGE_STATE with the iconic state, sent to the one window
    // not already iconic.
    workspace->hide(4242);  // the iconic one is left alone
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::message, first, changeState, 3}}));

    // Unhiding sends a map request only for the iconic window, and no client message.
    workspace->unhide(4242);  // only the iconic one is mapped again
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::map, second}}));

    // A process with no listed window gets no requests from either call.
    workspace->hide(9999);
    workspace->unhide(9999);
    EXPECT_EQ(requests(), std::vector<Request>{});
}

TEST_F(WorkspaceXTest, OpeningARunningAppActivatesItsTopWindowOtherwiseLaunchesIt) {
    makeWindow("notes\0notes-window\0"s, 4242);
    const xcb_window_t top = makeWindow("notes\0notes-window\0"s, 4242);
    makeWindow("Plain\0org.example.Plain\0"s, 4343);
    requests();

    // For a running app, open activates the last-listed window of its process, here the second one
    // created, with _NET_ACTIVE_WINDOW and source 2, and launches nothing.
    workspace->open(*workspace->applicationLocation("org.example.Notes"));
    EXPECT_EQ(requests(), (std::vector<Request>{{Request::message, top, activeWindow, 2}}));

    // The marker is removed first, so its presence afterwards proves that this launch ran the
    // command; a launch sends no requests to the window manager.
    std::filesystem::remove(launchedMarker());
    workspace->open(*workspace->applicationLocation("org.example.Launcher"));
    EXPECT_EQ(requests(), std::vector<Request>{});
    // The launched command runs on its own; give it a few seconds.
    for (int tries = 0; tries < 100 && !std::filesystem::exists(launchedMarker()); ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(std::filesystem::exists(launchedMarker()));

    workspace->open("org.example.Launcher.desktop");  // not a desktop file's path: nothing happens
    workspace->open("/etc/passwd");
    EXPECT_EQ(requests(), std::vector<Request>{});
}

}  // namespace
}  // namespace zibble
