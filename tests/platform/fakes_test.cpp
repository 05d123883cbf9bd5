// The fakes other tests build on: every one compiles, and the ones with behaviour of their own behave.
#include <gtest/gtest.h>

#include "support/fake_accessibility.h"
#include "support/fake_assertions.h"
#include "support/fake_button.h"
#include "support/fake_contacts.h"
#include "support/fake_idle.h"
#include "support/fake_notification_bus.h"
#include "support/fake_power.h"
#include "support/fake_random.h"
#include "support/fake_system_events.h"
#include "support/fake_workspace.h"
#include "util/virtual_time.h"

namespace zibble {
namespace {

// An application element exists for a pid that has a window and is the same handle on each call;
// attributes read back typed through axValueAs, with a mismatched type or an absent attribute
// reading as none.
TEST(FakeAccessibility, TreeReadsLikeTheRealOneAndBreaksNoCycles) {
    FakeAccessibility ax;
    const auto window = ax.addWindow(42, "Editor");
    const auto button = ax.makeElement("mic", "AXButton");
    ax.appendChild(window, button);
    const AXElement app = ax.applicationElement(42);
    ASSERT_TRUE(app);
    EXPECT_EQ(ax.applicationElement(42), app);  // the same element each time
    EXPECT_FALSE(ax.applicationElement(7));

    EXPECT_EQ(axValueAs<AXElement>(ax.attribute(app, "AXFocusedWindow")), AXElement(window));
    EXPECT_EQ(axValueAs<std::vector<AXElement>>(ax.attribute(app, "AXWindows"))->size(), 1u);
    EXPECT_EQ(axValueAs<AXElement>(ax.attribute(button, "AXParent")), AXElement(window));
    EXPECT_EQ(axValueAs<std::string>(ax.attribute(button, "AXRole")), "AXButton");
    EXPECT_FALSE(axValueAs<bool>(ax.attribute(button, "AXRole")));  // another type reads as none
    EXPECT_FALSE(ax.attribute(button, "AXTitle"));
    EXPECT_FALSE(ax.attribute(nullptr, "AXRole"));

    // setAttribute stores a bool that reads back; performAction returns the result scripted in
    // actionResults, 0 otherwise and -1 for a null element, and records every call, the null one
    // included, which is why three actions are counted.
    ax.setAttribute(window, "AXMinimized", true);
    EXPECT_EQ(axValueAs<bool>(ax.attribute(window, "AXMinimized")), true);
    button->actionResults["AXPress"] = -3;
    EXPECT_EQ(ax.performAction(button, "AXPress"), -3);
    EXPECT_EQ(ax.performAction(window, "AXRaise"), 0);
    EXPECT_EQ(ax.performAction(nullptr, "AXRaise"), -1);
    EXPECT_EQ(ax.actions.size(), 3u);

    // An attribute pointing back up the tree must not leak (LeakSanitizer watches this).
    window->attributes["AXFocusedUIElement"] = AXElement(button);
    // With the line above, window and button now reference each other beyond their parent and
    // child links.
    button->attributes["AXTopLevelUIElement"] = AXElement(window);
}

// With grantOnPrompt, the prompting call still answers with the old trust and only later calls see
// the grant; every call's prompt choice is logged in trustCalls.
TEST(FakeAccessibility, APromptCanGrantTrustForLaterCalls) {
    FakeAccessibility ax;
    ax.trust = false;
    ax.grantOnPrompt = true;
    EXPECT_FALSE(ax.trusted(AccessPrompt::no));
    EXPECT_FALSE(ax.trusted(AccessPrompt::yes));  // returns at once with the old answer
    EXPECT_TRUE(ax.trusted(AccessPrompt::no));
    EXPECT_EQ(ax.trustCalls,
              (std::vector<AccessPrompt>{AccessPrompt::no, AccessPrompt::yes, AccessPrompt::no}));
}

// Opening an installed desktop file launches one process and makes it frontmost; hiding it leaves
// no frontmost app, and opening again unhides the same pid rather than starting another.
TEST(FakeWorkspace, OpenLaunchesOrRaisesAndHideRecords) {
    FakeWorkspace workspace;
    workspace.installed["org.example.Mornix"] = "/usr/share/applications/org.example.Mornix.desktop";
    workspace.open("/usr/share/applications/org.example.Mornix.desktop");
    ASSERT_EQ(workspace.runningApplications("org.example.Mornix").size(), 1u);
    EXPECT_EQ(workspace.frontmostAppId(), "org.example.Mornix");
    const ProcessId pid = workspace.runningApplications("org.example.Mornix").front();
    workspace.hide(pid);
    EXPECT_TRUE(workspace.app(pid)->hidden);
    EXPECT_FALSE(workspace.frontmostAppId());
    workspace.open("/usr/share/applications/org.example.Mornix.desktop");
    EXPECT_FALSE(workspace.app(pid)->hidden);
    EXPECT_EQ(workspace.runningApplications("org.example.Mornix").size(), 1u);  // not launched twice
    EXPECT_EQ(workspace.hideCalls, std::vector<ProcessId>{pid});
    EXPECT_EQ(workspace.openCalls.size(), 2u);
    EXPECT_FALSE(workspace.applicationLocation("org.example.Other"));
}

// The tap before setTapHandler reaches no handler, so only the second tap counts; every show, the
// null one and the repeated image included, is logged with the virtual time it happened at.
TEST(Fakes, RecordAndReplayWhatTestsSet) {
    VirtualTime time{instantFromUnixSeconds(100)};
    FakeButton button(time.clock());
    int taps = 0;
    button.tap();
    button.setTapHandler([&] { ++taps; });
    button.show(nullptr);
    time.advanceBy(0.5);
    const ImageRef image = blankImage({22, 22});
    button.show(image);
    button.show(image);
    button.tap();
    ASSERT_EQ(button.shown.size(), 3u);
    EXPECT_EQ(button.shown[1].at, instantFromUnixSeconds(100) + 0.5);
    EXPECT_EQ(button.current(), image);
    EXPECT_EQ(taps, 1);

    // Scripted ints are handed out in order without checking the range; once they run out, the
    // draw stays within the asked bounds.
    ScriptedRandom random(7);
    random.ints = {3, 99};
    random.reals = {0.25};
    EXPECT_EQ(random.uniformInt(0, 5), 3);
    EXPECT_EQ(random.uniformInt(0, 5), 99);  // scripted values are returned as given
    EXPECT_EQ(random.uniformReal(0, 1), 0.25);
    const int fallback = random.uniformInt(0, 5);
    EXPECT_GE(fallback, 0);
    EXPECT_LE(fallback, 5);

    // Only observed events reach a handler: didWake has none, so locks counts one.
    FakeSystemEvents events;
    int locks = 0;
    std::vector<AppId> launched;
    events.observe(SystemEvent::screenLocked, [&] { ++locks; });
    events.observeAppLaunched([&](const AppId& app) { launched.push_back(app); });
    events.fire(SystemEvent::screenLocked);
    events.fire(SystemEvent::didWake);
    events.launch("org.example.App");
    EXPECT_EQ(locks, 1);
    EXPECT_EQ(launched, std::vector<AppId>{"org.example.App"});

    // Access is answered later rather than inside the request, and the birthday becomes readable
    // only after a grant.
    FakeContacts contacts;
    contacts.birthday = CardBirthday{3, 14};
    EXPECT_FALSE(contacts.meCardBirthday());  // not authorized yet
    bool answered = false;
    contacts.requestAccess([&](bool granted) { answered = granted; });
    EXPECT_FALSE(answered);  // never inside the request
    contacts.answer(true);
    EXPECT_TRUE(answered);
    EXPECT_EQ(contacts.meCardBirthday(), (CardBirthday{3, 14}));

    // 5000000000 is beyond the 32-bit range, so the 32-bit reader refuses it while the 64-bit one
    // returns it; a bool value does not read as a string.
    FakeAssertions assertions;
    assertions.current[10] = {{{"AssertionOnBehalfOfPID", std::int64_t{5000000000}}, {"AssertType", true}}};
    const auto record = assertions.snapshot().at(10).front();
    EXPECT_FALSE(assertionInteger32(record, "AssertionOnBehalfOfPID"));  // does not fit 32 bits
    EXPECT_EQ(assertionInteger(record, "AssertionOnBehalfOfPID"), 5000000000);
    EXPECT_FALSE(assertionString(record, "AssertType"));
    EXPECT_FALSE(assertions.executablePath(10));

    FakePower power;
    power.sources = {{std::nullopt, 100}, {50, 100}};
    EXPECT_EQ(power.powerSources().size(), 2u);
    FakeIdle idle;
    idle.seconds = 12;
    EXPECT_EQ(idle.secondsSinceLastInput(), 12);
}

}  // namespace
}  // namespace zibble
