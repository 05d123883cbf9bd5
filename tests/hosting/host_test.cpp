/*
 * Tests that Host runs its launch sequence once, in a fixed order, and re-adds the control strip
 * item when the sibling app launches. The fixture funnels several events into one Journal: the
 * character starts, the Mornix factory call, the item's place and add calls, and zibble log
 * messages. A single ordered list of strings therefore shows the whole sequence. Sibling tests
 * feed launches through FakeSystemEvents and move VirtualTime forward to see when the scheduled
 * re-adds fire.
 */
#include "hosting/host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_button.h"
#include "fake_system_events.h"
#include "hosting/log.h"
#include "util/virtual_time.h"

namespace zibble {
namespace {

// Records, in one journal, what the host does to the item and the characters and what it logs.
struct Journal {
    // Entries appear in the order the host caused them, and each run clears the list first.
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
};

// Truncates each value toward zero, so Rect{34, 0, 22.7, 30} gives "34,0 22x30".
std::string describe(Rect r) {
    auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    return n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height);
}

class RecordingItem : public ControlStripItem {
  public:
    RecordingItem(Journal& journal, const FakeButton& zibble, const FakeButton& mornix)
        : journal_(journal), zibble_(zibble), mornix_(mornix) {}
    const std::string& identifier() const override { return identifier_; }
    void place(Button& button, Rect frame) override {
        // Names the button by address, so only the fixture's two fake buttons get a name.
        const std::string who = &button == &zibble_ ? "zibble" : &button == &mornix_ ? "mornix" : "unknown";
        journal_.add("place " + who + " " + describe(frame));
    }
    void addToControlStrip() override {
        ++additions;
        journal_.add("add");
    }
    // Counts addToControlStrip calls, so sibling tests can check re-adds without reading the
    // journal.
    int additions = 0;

  private:
    Journal& journal_;
    const FakeButton& zibble_;
    const FakeButton& mornix_;
    std::string identifier_ = "com.zibblebottouchbar.button";
};

class HostTest : public ::testing::Test {
  protected:
    HostTest() {
        // Only zibble-kind messages are journaled, and with no folder set nothing goes to disk.
        configureLogs(LogSetup{{}, {}, [this](LogKind kind, std::string_view message) {
                                   if (kind == LogKind::zibble) journal.add("log " + std::string(message));
                               }});
    }
    // Resets the logs so that the observer, which captures this fixture, is not called after the
    // fixture is gone.
    ~HostTest() override { configureLogs(LogSetup{}); }

    HostedCharacters characters() {
        HostedCharacters c;
        c.zibbleBot = {[this] { journal.add("start zibble"); }, [this]() -> Button& { return zibbleButton; }};
        // This is a factory, so "obtain mornix" in the journal shows whether and when the host
        // asked for the Mornix guy.
        c.mornixGuy = [this] {
            journal.add("obtain mornix");
            return HostedCharacter{[this] { journal.add("start mornix"); },
                                   [this]() -> Button& { return mornixButton; }};
        };
        return c;
    }

    VirtualTime time{instantFromUnixSeconds(1'700'000'000)};
    FakeButton zibbleButton{time.clock()};
    FakeButton mornixButton{time.clock()};
    Journal journal;
    // Declared after journal and the buttons because it binds references to them, and members are
    // built in declaration order.
    RecordingItem item{journal, zibbleButton, mornixButton};
};

TEST_F(HostTest, HostingSequenceStartsZibbleBotFirstThenLaysOutAddsAndLogs) {
    struct Case {
        bool zibbleOnly;
        std::vector<std::string> expected;
    };
    // Both characters together take the same 56-wide strip as Zibble Bot alone: Mornix gets 34 at
    // x 0, then Zibble gets 22 at x 34.
    const Case cases[] = {
        {false,
         {"start zibble", "obtain mornix", "start mornix", "place mornix 0,0 34x30",
          "place zibble 34,0 22x30", "add", "log hosting Mornix guy + Zibble Bot"}},
        // The Mornix guy is never even obtained, so his controller is never created.
        {true, {"start zibble", "place zibble 0,0 56x30", "add", "log hosting Zibble Bot only"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zibbleOnly ? "zibble only" : "both");
        journal.lines.clear();
        Host host(item, characters(), c.zibbleOnly);
        host.applicationDidFinishLaunching();
        EXPECT_EQ(journal.lines, c.expected);

        journal.lines.clear();
        host.applicationDidFinishLaunching();
        EXPECT_TRUE(journal.lines.empty()) << "the sequence runs once";
    }
}

TEST_F(HostTest, SiblingLaunchReaddsTheItemTwoAndSixSecondsLaterEachTime) {
    FakeSystemEvents events;
    Host host(item, characters(), false, SiblingWatch{&events, &time.scheduler(), "com.mornixtouchbar.app"});
    host.applicationDidFinishLaunching();
    ASSERT_EQ(item.additions, 1);

    events.launch("org.example.editor");
    events.launch("");
    time.advanceBy(10);
    EXPECT_EQ(item.additions, 1) << "other apps change nothing";

    // Two launches 3 s apart: additions at 2, 5, 6 and 9 s after the first.
    events.launch("com.mornixtouchbar.app");
    // The first re-add is due exactly 2 s after the launch, not before.
    time.advanceBy(1.999);
    EXPECT_EQ(item.additions, 1);
    time.advanceBy(0.001);
    EXPECT_EQ(item.additions, 2);
    time.advanceBy(1);
    // The second launch comes 3 s after the first, and its re-adds at 5 and 9 s interleave with
    // the first launch's re-add at 6 s, so the earlier schedule is not cancelled.
    events.launch("com.mornixtouchbar.app");
    time.advanceBy(2);
    EXPECT_EQ(item.additions, 3);
    time.advanceBy(1);
    EXPECT_EQ(item.additions, 4);
    time.advanceBy(3);
    EXPECT_EQ(item.additions, 5);
    time.advanceBy(60);
    EXPECT_EQ(item.additions, 5);
}

TEST_F(HostTest, ReaddingAfterTheHostIsGoneDoesNothing) {
    FakeSystemEvents events;
    {
        Host host(item, characters(), true,
                  SiblingWatch{&events, &time.scheduler(), "com.mornixtouchbar.app"});
        host.applicationDidFinishLaunching();
        events.launch("com.mornixtouchbar.app");
    }
    // The re-adds scheduled at 2 and 6 s come due after the host is destroyed yet add nothing, so
    // the one addition is from launching.
    time.advanceBy(10);
    EXPECT_EQ(item.additions, 1);
}

}  // namespace
}  // namespace zibble
