/*
 * Tests how taps on the figure drive the desktop app and the figure's animations. The `TapTest`
 * fixture wires the fake workspace and accessibility callbacks into `events` and `played` with
 * two-decimal timestamps, then lets the clock run until the greeting ends. Two taps 0.2 s or less
 * apart bring the app forward, play `tapReaction` at the second tap and press the dictation
 * button. A lone tap acts 0.3 s after it lands and puts a frontmost app away or brings a
 * background one forward. `DesktopAppTest` calls `putDesktopAppAway` and `bringDesktopAppForward`
 * directly on the same fakes, and a last test reads the app ID from user defaults.
 */
#include "behaviour/taps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "behaviour/desktop_app.h"
#include "figure/animations.h"
#include "hosting/options.h"
#include "hosting/settings.h"
#include "mornix_fixture.h"

namespace zibble {
namespace {

// Process the fixture runs the app under; hide and unhide calls are expected to carry it.
constexpr ProcessId mornixPid = 100;
// Whenever a test brings the app forward, this is the single entry expected in
// `workspace.openCalls`.
const std::string mornixLocation = "/usr/share/applications/mornix.desktop";

// A running, installed desktop app with one window holding a dictation button, and a figure that has greeted
// and idles (interruptible, nothing held). `events` records plays and presses in the order they happen.
class TapTest : public MornixTest {
  protected:
    // Install and run the app first, so it has a process and a window for the accessibility fakes
    // to hang the mic button on.
    TapTest() {
        workspace.installed[settings().mornixAppBundleID] = mornixLocation;
        workspace.run(settings().mornixAppBundleID, mornixPid);
        window = accessibility.addWindow(mornixPid, "Mornix");
        micButton = accessibility.makeElement("mic", "AXButton");
        micButton->attributes["AXDescription"] = std::string("Start dictation");
        accessibility.appendChild(window, micButton);
        // Records only presses, stamped with the clock at the moment of the action, so a test can
        // check both that a press happened and when.
        accessibility.onAction = [this](const FakeElementRef& element, std::string_view name) {
            if (name == "AXPress") events.push_back("press " + element->label + " at " + at(seconds()));
        };
        mornix->start();
        mornix->onPlay = [this](const PlayedSequence& sequence) {
            played.push_back({seconds(), sequence});
            events.push_back("play " + sequence.name + " at " + at(seconds()));
        };
        // Runs just past the greeting so the figure is idle and a tap meets an interruptible
        // figure.
        advance(hello().totalSeconds() + 0.01);
        EXPECT_TRUE(mornix->interruptible);
        // All `tapAt` offsets count from here. Clearing the records below leaves only what the
        // taps cause.
        tapStart = seconds();
        events.clear();
        logLines.clear();
        accessibility.trustCalls.clear();
    }

    // Formats seconds to two decimals, for example 1.5 becomes "1.50", to match the timestamps in
    // `events`.
    static std::string at(double s) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", s);
        return text;
    }
    // Seconds after the first tap of a test, as events print them.
    std::string afterTap(double s) const { return at(tapStart + s); }

    // Offsets are measured from `tapStart`, not from the previous tap, so `tapAt(0.0)` then
    // `tapAt(0.2)` puts the taps 0.2 s apart.
    void tapAt(double secondsAfterStart) {
        advanceTo(tapStart + secondsAfterStart);
        tapped(*mornix);
    }
    // Counts every AXPress the accessibility fake saw on any element, however many happened at
    // once; `events` also carries the time.
    std::size_t pressCount() const {
        return static_cast<std::size_t>(
            std::count_if(accessibility.actions.begin(), accessibility.actions.end(),
                          [](const auto& action) { return action.name == "AXPress"; }));
    }

    FakeElementRef window;
    FakeElementRef micButton;
    std::vector<std::string> events;
    double tapStart = 0;
};

// Two cases. A background app is pressed 0.8 s after the second tap, while a frontmost app is
// pressed at once. Each case clears the records and starts its taps 5 s after the previous case.
TEST_F(TapTest, TwoQuickTapsBringTheAppForwardReactAndThenStartDictation) {
    struct Case {
        bool frontmost;
        double dictationDelay;
    };
    for (const Case& c : {Case{false, 0.8}, Case{true, 0.0}}) {
        SCOPED_TRACE(c.frontmost ? "app frontmost" : "app in the background");
        workspace.frontmost = c.frontmost ? std::optional<AppId>(settings().mornixAppBundleID) : std::nullopt;
        workspace.openCalls.clear();
        accessibility.actions.clear();
        events.clear();
        logLines.clear();

        tapAt(0.0);
        tapAt(0.2);
        // The second tap resolves the pair, so no single tap is left waiting.
        EXPECT_FALSE(mornix->pendingTap);
        EXPECT_EQ(workspace.openCalls, std::vector<std::string>{mornixLocation});
        // The reaction plays at the second tap, before the press, even when the press waits no time.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), "play tapReaction at " + afterTap(0.2));
        // At 0.01 s before the delay ends the app is forward but the button is not yet pressed.
        if (c.dictationDelay > 0) {
            advance(c.dictationDelay - 0.01);
            EXPECT_EQ(pressCount(), 0u);
        }
        advanceTo(tapStart + 0.2 + c.dictationDelay);
        EXPECT_EQ(events.front(), "play tapReaction at " + afterTap(0.2));
        EXPECT_EQ(
            std::count(events.begin(), events.end(), "press mic at " + afterTap(0.2 + c.dictationDelay)), 1);
        EXPECT_EQ(logLines, std::vector<std::string>{"dictation: pressed Start dictation (0)"});
        // No single-tap action followed: the app was neither hidden nor minimized.
        advance(1.0);
        EXPECT_TRUE(workspace.hideCalls.empty());
        EXPECT_TRUE(
            std::none_of(accessibility.writes.begin(), accessibility.writes.end(),
                         [](const auto& write) { return write.name == "AXMinimized" && write.value; }));
        // Moving the next case's taps 5 s later keeps them from pairing with this case's taps.
        tapStart = seconds() + 5.0;
        advanceTo(tapStart);
    }
}

// Taps at 0.0 and 0.4 are too far apart to pair. The first acts at 0.3 and hides the frontmost
// app; the second acts at 0.7 and brings it back.
TEST_F(TapTest, TwoSlowTapsAreTwoSingleTapsThatToggleTheApp) {
    accessibility.trust = false;  // put away by hiding, which the workspace sees at once
    workspace.frontmost = settings().mornixAppBundleID;

    tapAt(0.0);
    // At 0.29 the first tap is still pending.
    advanceTo(tapStart + 0.29);
    EXPECT_TRUE(workspace.hideCalls.empty());
    tapAt(0.4);  // the first single tap ran at 0.3
    EXPECT_EQ(workspace.hideCalls, std::vector<ProcessId>{mornixPid});
    EXPECT_FALSE(workspace.frontmost);
    EXPECT_TRUE(workspace.openCalls.empty());
    // 0.4 + 0.3 = 0.7, when the second single tap brings the app back through unhide and open.
    advanceTo(tapStart + 0.7);
    EXPECT_EQ(workspace.unhideCalls, std::vector<ProcessId>{mornixPid});
    EXPECT_EQ(workspace.openCalls, std::vector<std::string>{mornixLocation});
    EXPECT_EQ(workspace.frontmost, settings().mornixAppBundleID);
    EXPECT_EQ(logLines, std::vector<std::string>{"hid Mornix (no Accessibility access)"});
    advance(2.0);
    // Two single taps never press the dictation button.
    EXPECT_EQ(pressCount(), 0u);
    EXPECT_FALSE(mornix->pendingTap);
}

TEST_F(TapTest, AThirdQuickTapAfterADoubleTapStartsANewSingleTap) {
    tapAt(0.0);
    tapAt(0.1);  // double tap: forward, dictation at 0.9
    tapAt(0.2);  // pending single tap, due at 0.5
    EXPECT_TRUE(mornix->pendingTap);
    // One hundredth of a second before the pending tap is due, nothing has been logged.
    advanceTo(tapStart + 0.49);
    EXPECT_TRUE(logLines.empty());
    advanceTo(tapStart + 0.5);
    // The double tap made the app frontmost, so the single tap puts it away.
    EXPECT_EQ(logLines, std::vector<std::string>{"minimized Mornix"});
    // Accessibility is trusted in this test, so putting the app away minimizes the window rather
    // than hiding the app.
    EXPECT_EQ(std::get<bool>(window->attributes["AXMinimized"]), true);
    EXPECT_FALSE(mornix->pendingTap);
    // The dictation press from the double tap still comes at 0.9, even though the window was
    // minimized in between.
    advanceTo(tapStart + 0.9);
    EXPECT_EQ(pressCount(), 1u);
}

TEST_F(TapTest, ATapAcknowledgesAttentionInsteadOfReacting) {
    mornix->handleSignal("attention");
    ASSERT_EQ(lastName(), "attention");
    // Only sequences played from this index on are checked, so the attention animation itself is
    // left out.
    const std::size_t before = played.size();
    tapAt(0.0);
    advanceTo(tapStart + 0.3);
    EXPECT_FALSE(mornix->needsAttention);
    const std::vector<std::string> after = names(before);
    ASSERT_FALSE(after.empty());
    EXPECT_NEAR(played[before].at, tapStart + 0.3, 1e-9);  // chosen at once
    // The tap is spent on the attention state: the next sequence is neither `attention` again nor
    // a tap reaction.
    EXPECT_NE(after.front(), "attention");
    EXPECT_EQ(std::count(after.begin(), after.end(), "tapReaction"), 0);
}

TEST_F(TapTest, ADozingFigureWakesAndReactsInOneSequence) {
    // A large idle time makes `refresh` put the figure to sleep.
    idle.seconds = 1000;
    mornix->refresh();
    ASSERT_EQ(lastName(), "doze");
    ASSERT_TRUE(mornix->asleep);
    tapAt(0.0);
    advanceTo(tapStart + 0.3);
    // Waking and reacting are one combined sequence, not interruptible, and its length is the sum
    // of `wake` and `tapReaction`.
    EXPECT_EQ(lastName(), "wake+tapReaction");
    EXPECT_FALSE(played.back().sequence.interruptible);
    EXPECT_DOUBLE_EQ(played.back().sequence.totalSeconds,
                     wake().totalSeconds() + tapReaction().totalSeconds());
    EXPECT_FALSE(mornix->asleep);
}

TEST_F(TapTest, ABusyFigureDoesNotReactButTheAppStillToggles) {
    accessibility.trust = false;
    mornix->handleSignal("working");
    // Runs past `typingStart` so the figure is in the typing loop, which is interruptible while it
    // holds `typing`.
    advance(typingStart().totalSeconds() + 0.01);
    ASSERT_EQ(mornix->held, Activity::typing);
    ASSERT_TRUE(mornix->interruptible);  // looping at the laptop
    const std::size_t before = played.size();
    // Reset because the clock moved after the fixture set `tapStart`.
    tapStart = seconds();
    tapAt(0.0);
    advanceTo(tapStart + 0.3);
    // The figure skips its reaction, yet the single tap still brings the app forward.
    EXPECT_EQ(workspace.openCalls, std::vector<std::string>{mornixLocation});
    const std::vector<std::string> after = names(before);
    EXPECT_EQ(std::count(after.begin(), after.end(), "tapReaction"), 0);
}

// --- The desktop app ---------------------------------------------------------------------------------------

class DesktopAppTest : public TapTest {
  protected:
    // Built on the fixture's fakes, so the app, the window and the mic button already exist.
    MornixDesktopApp app{workspace, accessibility};
};

// The first call minimizes the focused window and asks for trust with a prompt. With
// `AXFocusedWindow` removed, the second call falls back to the main window, which is the same
// window.
TEST_F(DesktopAppTest, PuttingAwayMinimizesTheFocusedElseTheMainWindowWithAccess) {
    app.putDesktopAppAway();
    EXPECT_EQ(std::get<bool>(window->attributes["AXMinimized"]), true);
    EXPECT_EQ(accessibility.trustCalls, std::vector<AccessPrompt>{AccessPrompt::yes});

    const FakeElementRef appElement = accessibility.application(mornixPid);
    appElement->attributes.erase("AXFocusedWindow");
    // Restored first, so the second minimize is visible.
    window->attributes["AXMinimized"] = false;
    app.putDesktopAppAway();
    EXPECT_EQ(std::get<bool>(window->attributes["AXMinimized"]), true);
    EXPECT_EQ(logLines, (std::vector<std::string>{"minimized Mornix", "minimized Mornix"}));
    EXPECT_TRUE(workspace.hideCalls.empty());
    // Every element made for the app is first made manually accessible.
    ASSERT_FALSE(accessibility.writes.empty());
    // The first write goes to the app element and marks it manually accessible before any window
    // is touched.
    EXPECT_EQ(accessibility.writes.front().name, "AXManualAccessibility");
    EXPECT_EQ(accessibility.writes.front().element, appElement);
}

// Hiding is used without trust, and also when trust is given but there is neither a focused nor a
// main window. After the app quits there is nothing to hide, yet the log line is still written.
TEST_F(DesktopAppTest, PuttingAwayHidesTheAppWithoutAccessOrWindow) {
    accessibility.trust = false;
    app.putDesktopAppAway();
    EXPECT_EQ(workspace.hideCalls, std::vector<ProcessId>{mornixPid});

    accessibility.trust = true;
    const FakeElementRef appElement = accessibility.application(mornixPid);
    appElement->attributes.erase("AXFocusedWindow");
    appElement->attributes.erase("AXMainWindow");
    app.putDesktopAppAway();
    EXPECT_EQ(workspace.hideCalls, (std::vector<ProcessId>{mornixPid, mornixPid}));

    workspace.quit(mornixPid);  // nothing to hide, and still the line
    app.putDesktopAppAway();
    EXPECT_EQ(workspace.hideCalls.size(), 2u);
    EXPECT_EQ(logLines, std::vector<std::string>(3, "hid Mornix (no Accessibility access)"));
}

// Only the first minimized window, `second`, is restored and raised; `third` stays minimized. The
// trust check runs without a prompt, and the app is unhidden and opened.
TEST_F(DesktopAppTest, BringingForwardRestoresTheFirstMinimizedWindowAndOpensTheApp) {
    const FakeElementRef second = accessibility.addWindow(mornixPid, "Second");
    const FakeElementRef third = accessibility.addWindow(mornixPid, "Third");
    second->attributes["AXMinimized"] = true;
    third->attributes["AXMinimized"] = true;
    app.bringDesktopAppForward();
    EXPECT_EQ(workspace.unhideCalls, std::vector<ProcessId>{mornixPid});
    EXPECT_EQ(accessibility.trustCalls, std::vector<AccessPrompt>{AccessPrompt::no});
    EXPECT_EQ(std::get<bool>(second->attributes["AXMinimized"]), false);
    EXPECT_EQ(std::get<bool>(third->attributes["AXMinimized"]), true);
    ASSERT_EQ(accessibility.actions.size(), 1u);
    EXPECT_EQ(accessibility.actions[0].name, "AXRaise");
    EXPECT_EQ(accessibility.actions[0].element, second);
    EXPECT_EQ(workspace.openCalls, std::vector<std::string>{mornixLocation});
    EXPECT_TRUE(logLines.empty());
}

// A stopped app is launched rather than unhidden. Once it is no longer installed, nothing is
// opened and nothing is logged.
TEST_F(DesktopAppTest, BringingForwardLaunchesAStoppedAppAndSkipsAMissingOneSilently) {
    workspace.quit(mornixPid);
    app.bringDesktopAppForward();
    EXPECT_TRUE(workspace.unhideCalls.empty());
    EXPECT_EQ(workspace.runningApplications(settings().mornixAppBundleID).size(), 1u);

    workspace.installed.clear();
    workspace.openCalls.clear();
    app.bringDesktopAppForward();
    EXPECT_TRUE(workspace.openCalls.empty());
    EXPECT_TRUE(logLines.empty());
}

// The app ID defaults to "mornix" and takes the user default when one is set.
TEST(MornixAppID, TheUserDefaultNamesTheDesktopApp) {
    EXPECT_EQ(Settings{}.mornixAppBundleID, "mornix");
    UserDefaults defaults;
    EXPECT_EQ(launchSettings(Options{}, defaults).mornixAppBundleID, "mornix");
    defaults.mornixAppID = "org.example.Mornix";
    EXPECT_EQ(launchSettings(Options{}, defaults).mornixAppBundleID, "org.example.Mornix");
}

}  // namespace
}  // namespace zibble
