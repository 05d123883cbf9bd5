// The idle time from the X server. The tests against a server run only when ZIBBLE_TEST_DISPLAY names one
// (the integration script starts a private Xvfb and sets it), so that a plain test run never touches the
// user's desktop or fakes input on it.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/x_idle.h"
#include "platform/linux/x_screen.h"

extern char** environ;

namespace zibble {
namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

TEST(XcbIdleWithoutDisplay, ReadsZero) {
    Connection connection(xcb_connect("unix:/nonexistent/zibble-no-display:0", nullptr));
    ASSERT_TRUE(xcb_connection_has_error(connection.get()));
    XcbIdle idle(connection.get(), XCB_NONE);
    EXPECT_EQ(idle.secondsSinceLastInput(), 0);
}

// Runs a program found on PATH with these arguments and waits for it; its exit status, or -1.
int run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class XIdleXTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("ZIBBLE_TEST_DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "set ZIBBLE_TEST_DISPLAY to run against an X server";
        setenv("DISPLAY", display, 1);  // for xdotool
        int screenNumber = 0;
        connection.reset(xcb_connect(display, &screenNumber));
        ASSERT_FALSE(xcb_connection_has_error(connection.get())) << "cannot open " << display;
        xcb_screen_t* screen = screenOfDisplay(connection.get(), screenNumber);
        ASSERT_NE(screen, nullptr);
        root = screen->root;
    }

    // Polls until the idle time reaches at least `seconds` (real time: the server counts it).
    double waitForIdle(XcbIdle& idle, double seconds) {
        double reading = idle.secondsSinceLastInput();
        for (int tries = 0; tries < 300 && reading < seconds; ++tries) {
            usleep(50000);
            reading = idle.secondsSinceLastInput();
        }
        return reading;
    }

    Connection connection;
    xcb_window_t root = XCB_NONE;
};

TEST_F(XIdleXTest, GrowsWhileNobodyTouchesAnythingAndInputResetsIt) {
    XcbIdle idle(connection.get(), root);
    const double before = waitForIdle(idle, 1.5);
    EXPECT_GE(before, 1.5);
    EXPECT_LT(before, 60);

    ASSERT_EQ(run({"xdotool", "mousemove", "40", "30"}), 0);
    EXPECT_LT(idle.secondsSinceLastInput(), 1.0) << "pointer movement counts as input";

    EXPECT_GE(waitForIdle(idle, 1.5), 1.5);
    ASSERT_EQ(run({"xdotool", "key", "shift"}), 0);
    EXPECT_LT(idle.secondsSinceLastInput(), 1.0) << "a key press counts as input";
}

}  // namespace
}  // namespace zibble
