// App launches seen in the window manager's client list on a real X server; the test keeps the list
// itself. Runs only when ZIBBLE_TEST_DISPLAY names a display (the integration script starts Xvfb).
#include "platform/linux/x_app_launch_watch.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop_apps_fixture.h"
#include "platform/linux/x_screen.h"

namespace zibble {
namespace {

using namespace std::string_literals;

class AppLaunchWatchXTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display = std::getenv("ZIBBLE_TEST_DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "set ZIBBLE_TEST_DISPLAY to run against an X server";
        int screenNumber = 0;
        manager = xcb_connect(display, &screenNumber);
        ASSERT_EQ(xcb_connection_has_error(manager), 0);
        root = screenOfDisplay(manager, screenNumber)->root;
        clientList = internAtoms(manager, {"_NET_CLIENT_LIST"})[0];
    }
    void TearDown() override {
        if (manager) {
            setClientList({});
            xcb_disconnect(manager);
        }
    }

    xcb_window_t makeWindow(const std::string& wmClass) {
        const xcb_window_t window = xcb_generate_id(manager);
        xcb_create_window(manager, XCB_COPY_FROM_PARENT, window, root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
        return window;
    }
    void setClientList(const std::vector<xcb_window_t>& list) {
        xcb_change_property(manager, XCB_PROP_MODE_REPLACE, root, clientList, XCB_ATOM_WINDOW, 32,
                            static_cast<std::uint32_t>(list.size()), list.data());
        std::free(xcb_get_input_focus_reply(manager, xcb_get_input_focus(manager), nullptr));
    }
    // Runs the main context until `count` launches are reported, or two seconds pass.
    std::vector<AppId> launchesAfter(const std::vector<xcb_window_t>& list, std::size_t count) {
        launched.clear();
        setClientList(list);
        const gint64 end = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
        while (launched.size() < count && g_get_monotonic_time() < end) {
            if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
        }
        // Anything beyond what was awaited shows up too.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        return launched;
    }

    const char* display = nullptr;
    xcb_connection_t* manager = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t clientList = XCB_ATOM_NONE;
    DesktopApps apps;
    std::vector<AppId> launched;
};

TEST_F(AppLaunchWatchXTest, ReportsAnAppWhenItsFirstWindowIsListed) {
    const xcb_window_t plain = makeWindow("Plain\0org.example.Plain\0"s);
    setClientList({plain});
    XAppLaunchWatch watch(display, apps, [this](const AppId& app) { launched.push_back(app); });
    ASSERT_TRUE(watch.watching());

    const xcb_window_t notes = makeWindow("notes\0notes-window\0"s);
    EXPECT_EQ(launchesAfter({plain, notes}, 1), std::vector<AppId>{"org.example.Notes"});
    // A second window of a running app is no launch; a window of an app not installed is named by its class.
    const xcb_window_t moreNotes = makeWindow("notes\0notes-window\0"s);
    const xcb_window_t stray = makeWindow("stray\0Unknown\0"s);
    EXPECT_EQ(launchesAfter({plain, notes, moreNotes, stray}, 1), std::vector<AppId>{"Unknown"});
    // Quitting reports nothing; starting again is a launch again.
    EXPECT_EQ(launchesAfter({plain, stray}, 0), std::vector<AppId>{});
    const xcb_window_t again = makeWindow("notes\0notes-window\0"s);
    EXPECT_EQ(launchesAfter({plain, stray, again}, 1), std::vector<AppId>{"org.example.Notes"});
}

TEST(AppLaunchWatch, WithoutADisplayWatchesNothing) {
    DesktopApps apps;
    XAppLaunchWatch watch("unix:/nonexistent-zibble-display", apps, [](const AppId&) {});
    EXPECT_FALSE(watch.watching());
}

}  // namespace
}  // namespace zibble
