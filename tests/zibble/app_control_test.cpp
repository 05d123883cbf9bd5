/*
 * Tests ZibbleAppControl, which puts the app away and brings it up through a Workspace and an
 * Accessibility tree, both faked here. The fixture installs settings naming the app id, keeps only
 * the zibble log lines and registers the app's desktop location. Its destructor resets settings
 * and logs so later tests do not see them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosting/log.h"
#include "hosting/settings.h"
#include "support/fake_accessibility.h"
#include "support/fake_workspace.h"
#include "zibble/app_control.h"

namespace zibble {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const AppId zibbleApp = "org.example.Zibble";
const std::string location = "/usr/share/applications/org.example.Zibble.desktop";
constexpr ProcessId pid = 4242;

// Reads a window's AXMinimized flag; at throws if the flag was never set, and get fails if it does
// not hold a bool.
bool minimized(const FakeElementRef& window) {
    return std::get<bool>(window->attributes.at("AXMinimized"));
}

class ZibbleAppControlTest : public ::testing::Test {
  protected:
    ZibbleAppControlTest() {
        Settings config;
        config.zibbleAppBundleID = zibbleApp;
        setSettings(config);
        configureLogs(LogSetup{{}, {}, [this](LogKind kind, std::string_view line) {
                                   if (kind == LogKind::zibble) log.emplace_back(line);
                               }});
        workspace.installed[zibbleApp] = location;
    }
    ~ZibbleAppControlTest() override {
        configureLogs(LogSetup{});
        setSettings(Settings{});
    }

    // The app running and frontmost, with accessibility access.
    void runFrontmost() {
        workspace.run(zibbleApp, pid);
        workspace.frontmost = zibbleApp;
    }

    FakeWorkspace workspace;
    FakeAccessibility accessibility;
    // Declared after the fakes, so it is constructed after them and destroyed before them.
    ZibbleAppControl control{workspace, accessibility};
    std::vector<std::string> log;
};

TEST_F(ZibbleAppControlTest, FrontmostOnlyOnExactIdEquality) {
    EXPECT_FALSE(control.appIsFrontmost());  // nothing frontmost
    // A helper id that starts with the app's id must not count as frontmost.
    workspace.frontmost = "org.example.Zibble.Helper";
    EXPECT_FALSE(control.appIsFrontmost());
    workspace.frontmost = zibbleApp;
    EXPECT_TRUE(control.appIsFrontmost());
}

TEST_F(ZibbleAppControlTest, PutAwayMinimizesTheFocusedWindow) {
    runFrontmost();
    const FakeElementRef first = accessibility.addWindow(pid, "first");
    const FakeElementRef second = accessibility.addWindow(pid, "second");
    // Focus moves to the second window, away from the first, which addWindow made focused.
    accessibility.application(pid)->attributes["AXFocusedWindow"] = AXElement(second);

    control.putAppAway();

    EXPECT_TRUE(minimized(second));
    EXPECT_FALSE(minimized(first));
    EXPECT_THAT(workspace.hideCalls, IsEmpty());
    // Putting away asks for trust with a prompt, while bringing up, tested below, asks without
    // one.
    EXPECT_THAT(accessibility.trustCalls, ElementsAre(AccessPrompt::yes));
    ASSERT_FALSE(accessibility.writes.empty());
    EXPECT_EQ(accessibility.writes.front().name, "AXManualAccessibility");  // made accessible first
    EXPECT_EQ(accessibility.writes.front().element, accessibility.application(pid));
    EXPECT_THAT(log, ElementsAre("minimized Zibble Bot"));
}

TEST_F(ZibbleAppControlTest, PutAwayFallsBackToTheMainWindow) {
    runFrontmost();
    const FakeElementRef window = accessibility.addWindow(pid, "main");
    accessibility.application(pid)->attributes.erase("AXFocusedWindow");

    control.putAppAway();

    EXPECT_TRUE(minimized(window));
    EXPECT_THAT(log, ElementsAre("minimized Zibble Bot"));
}

// Without access, without a window or without the app, putting away hides whatever runs, with one line.
TEST_F(ZibbleAppControlTest, PutAwayHidesWhenNoWindowCanBeMinimized) {
    struct Case {
        const char* what;
        bool trusted;
        bool running;
        bool withWindow;
    };
    // Each case builds its own fakes, so trust, running state and windows vary without touching
    // the fixture's; only the shared log is cleared.
    for (const Case& c : {Case{"not trusted", false, true, true}, Case{"no window", true, true, false},
                          Case{"not running", true, false, false}}) {
        SCOPED_TRACE(c.what);
        FakeWorkspace apps;
        FakeAccessibility tree;
        tree.trust = c.trusted;
        if (c.running) {
            apps.run(zibbleApp, pid);
            apps.frontmost = zibbleApp;
            tree.application(pid);
        }
        // With no window the reference stays null and the minimized check is skipped.
        const FakeElementRef window = c.withWindow ? tree.addWindow(pid, "window") : nullptr;
        log.clear();

        ZibbleAppControl(apps, tree).putAppAway();

        if (c.running) {
            // Hiding goes to the running pid; with nothing running there is nothing to hide, but
            // the same log line is still written.
            EXPECT_THAT(apps.hideCalls, ElementsAre(pid));
        } else {
            EXPECT_THAT(apps.hideCalls, IsEmpty());
        }
        if (window) {
            EXPECT_FALSE(minimized(window));
        }
        EXPECT_THAT(log, ElementsAre("hid Zibble Bot (no Accessibility access)"));
    }
}

TEST_F(ZibbleAppControlTest, BringUpRestoresOnlyTheFirstMinimizedWindowThenOpens) {
    workspace.run(zibbleApp, pid);
    workspace.app(pid)->hidden = true;
    workspace.frontmost = "org.example.Other";
    const FakeElementRef open = accessibility.addWindow(pid, "open");
    const FakeElementRef firstMinimized = accessibility.addWindow(pid, "first minimized");
    const FakeElementRef secondMinimized = accessibility.addWindow(pid, "second minimized");
    // The first addWindow made the "open" window focused and main; the other two are marked
    // minimized by hand.
    firstMinimized->attributes["AXMinimized"] = true;
    secondMinimized->attributes["AXMinimized"] = true;

    control.bringAppUp();

    EXPECT_THAT(workspace.unhideCalls, ElementsAre(pid));
    EXPECT_THAT(accessibility.trustCalls, ElementsAre(AccessPrompt::no));
    EXPECT_FALSE(minimized(open));
    EXPECT_FALSE(minimized(firstMinimized));
    EXPECT_TRUE(minimized(secondMinimized));
    // Exactly one action is expected: AXRaise on the restored window, none on the others.
    ASSERT_EQ(accessibility.actions.size(), 1u);
    EXPECT_EQ(accessibility.actions[0].name, "AXRaise");
    EXPECT_EQ(accessibility.actions[0].element, firstMinimized);
    EXPECT_THAT(workspace.openCalls, ElementsAre(location));
    // The fake's open makes the app frontmost and unhides it, which these last checks rely on.
    EXPECT_EQ(workspace.frontmost, zibbleApp);
    EXPECT_FALSE(workspace.app(pid)->hidden);
    EXPECT_THAT(log, ElementsAre("opened Zibble Bot"));
}

TEST_F(ZibbleAppControlTest, BringUpWithoutAccessLeavesWindowsAndStillOpens) {
    workspace.run(zibbleApp, pid);
    workspace.app(pid)->hidden = true;
    const FakeElementRef window = accessibility.addWindow(pid, "minimized");
    window->attributes["AXMinimized"] = true;
    accessibility.trust = false;

    control.bringAppUp();

    EXPECT_TRUE(minimized(window));
    // Without trust, the app element is never even requested from the tree.
    EXPECT_THAT(accessibility.applicationRequests, IsEmpty());
    EXPECT_THAT(workspace.unhideCalls, ElementsAre(pid));
    EXPECT_THAT(workspace.openCalls, ElementsAre(location));
    EXPECT_THAT(log, ElementsAre("opened Zibble Bot"));
}

TEST_F(ZibbleAppControlTest, BringUpOfAnAppThatIsNotInstalledOnlyLogs) {
    workspace.installed.clear();

    control.bringAppUp();

    // With no installed location, nothing is unhidden or opened.
    EXPECT_THAT(workspace.unhideCalls, IsEmpty());
    EXPECT_THAT(workspace.openCalls, IsEmpty());
    EXPECT_THAT(log, ElementsAre("Zibble Bot app not found"));
}

TEST_F(ZibbleAppControlTest, BringUpLaunchesAnAppThatIsNotRunning) {
    control.bringAppUp();

    EXPECT_THAT(workspace.openCalls, ElementsAre(location));
    // The fake open launched one instance, using its next pid.
    EXPECT_EQ(workspace.runningApplications(zibbleApp).size(), 1u);
    EXPECT_THAT(log, ElementsAre("opened Zibble Bot"));
}

TEST_F(ZibbleAppControlTest, AttributeOfNoElementIsNone) {
    // Nothing runs, so there is no app element, and reading an attribute of no element gives none.
    EXPECT_EQ(control.appElement(), nullptr);  // not running
    EXPECT_FALSE(control.axAttribute(nullptr, "AXWindows"));
    workspace.run(zibbleApp, pid);
    accessibility.addWindow(pid, "window");
    const AXElement app = control.appElement();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(control.axAttribute(app, "AXNoSuchThing"));
    // addWindow filled AXWindows on the application element, so this read gives a list of
    // elements.
    EXPECT_TRUE(axValueAs<std::vector<AXElement>>(control.axAttribute(app, "AXWindows")));
}

}  // namespace
}  // namespace zibble
