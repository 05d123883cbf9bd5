/*
 * Tests listenForSignals, which registers one bus name per word, the prefix plus the word, and
 * hands the bare word to a callback. The bus callback only posts to the scheduler, so words reach
 * the callback when VirtualTime runs queued work; advanceBy(0) does that at the current time.
 * BothCharacters builds the normal start with two listeners on one bus, or only the Zibble one,
 * and records each character's words separately.
 */
#include "hosting/signal_transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_notification_bus.h"
#include "util/virtual_time.h"

namespace zibble {
namespace {

const std::string zibblePrefix = "com.zibblebottouchbar.";
// The Mornix prefix comes from the library constant, while Zibble's is written out.
const std::string mornixPrefix(mornixSignalPrefix);

// Both characters listening on one bus, as in a normal start; each records the words it is handed.
struct BothCharacters {
    VirtualTime time{instantFromUnixSeconds(1'700'000'000)};
    FakeNotificationBus bus;
    std::vector<std::string> zibble;
    std::vector<std::string> mornix;

    // The Zibble listener registers first, which fixes the order the first test expects.
    explicit BothCharacters(bool zibbleOnly = false) {
        listenForSignals(bus, time.scheduler(), zibblePrefix, zibbleSignalWords,
                         [this](const std::string& word) { zibble.push_back(word); });
        if (!zibbleOnly) {
            listenForSignals(bus, time.scheduler(), mornixPrefix, mornixSignalWords,
                             [this](const std::string& word) { mornix.push_back(word); });
        }
    }
};

TEST(SignalTransport, RegistersExactlyTheListedNamesInOrder) {
    BothCharacters both;
    // There are 14 Zibble names, then 13 Mornix ones, each in its word list's order.
    const std::vector<std::string> expected{
        "com.zibblebottouchbar.working",    "com.zibblebottouchbar.done",   "com.zibblebottouchbar.attention",
        "com.zibblebottouchbar.limit",      "com.zibblebottouchbar.error",  "com.zibblebottouchbar.read",
        "com.zibblebottouchbar.search",     "com.zibblebottouchbar.write",  "com.zibblebottouchbar.command",
        "com.zibblebottouchbar.passed",     "com.zibblebottouchbar.failed", "com.zibblebottouchbar.agents",
        "com.zibblebottouchbar.agentsback", "com.zibblebottouchbar.hello",  "com.mornixtouchbar.working",
        "com.mornixtouchbar.done",          "com.mornixtouchbar.attention", "com.mornixtouchbar.question",
        "com.mornixtouchbar.limit",         "com.mornixtouchbar.type",      "com.mornixtouchbar.read",
        "com.mornixtouchbar.surf",          "com.mornixtouchbar.command",   "com.mornixtouchbar.passed",
        "com.mornixtouchbar.failed",        "com.mornixtouchbar.agents",    "com.mornixtouchbar.agentsback"};
    EXPECT_EQ(both.bus.names(), expected);
}

TEST(SignalTransport, AWordReachesOnlyItsCharacterAndOnlyOnTheMainQueue) {
    BothCharacters both;
    both.bus.post("com.zibblebottouchbar.working");
    both.bus.post("com.mornixtouchbar.working");
    both.bus.post("com.mornixtouchbar.read");
    EXPECT_TRUE(both.zibble.empty());  // the bus callback only queues
    EXPECT_TRUE(both.mornix.empty());
    both.time.advanceBy(0);
    EXPECT_EQ(both.zibble, (std::vector<std::string>{"working"}));
    // Words keep their posting order within each character.
    EXPECT_EQ(both.mornix, (std::vector<std::string>{"working", "read"}));
}

TEST(SignalTransport, UnregisteredNamesDoNothing) {
    BothCharacters both;
    // Each character's own words under the other prefix, bare prefixes, case changes and a
    // trailing space all miss the registered names.
    for (const char* name :
         {"com.zibblebottouchbar.thinking", "com.zibblebottouchbar.question", "com.zibblebottouchbar.type",
          "com.zibblebottouchbar.surf", "com.mornixtouchbar.error", "com.mornixtouchbar.hello",
          "com.zibblebottouchbar.", "com.mornixtouchbar.", "", "working", "org.example.other",
          "com.zibblebottouchbar.WORKING", "com.zibblebottouchbar.working "}) {
        both.bus.post(name);
    }
    both.time.advanceBy(0);
    EXPECT_TRUE(both.zibble.empty());
    EXPECT_TRUE(both.mornix.empty());
    // Nothing was queued at all, rather than queued and then ignored when run.
    EXPECT_EQ(both.time.pendingCount(), 0u);
}

TEST(SignalTransport, InZibbleOnlyModeMornixNamesDoNothing) {
    BothCharacters zibbleOnly(true);
    zibbleOnly.bus.post("com.mornixtouchbar.done");
    zibbleOnly.bus.post("com.zibblebottouchbar.done");
    zibbleOnly.time.advanceBy(0);
    EXPECT_TRUE(zibbleOnly.mornix.empty());
    EXPECT_EQ(zibbleOnly.zibble, (std::vector<std::string>{"done"}));
    // Only the 14 Zibble names were registered.
    EXPECT_EQ(zibbleOnly.bus.registrations.size(), zibbleSignalWords.size());
}

TEST(SignalTransport, ADeliveryWithoutANameOrWithAnotherNameIsDropped) {
    BothCharacters both;
    // The listener checks the name it is handed, not just the registration the delivery came
    // through. A missing name, one shorter than the prefix, or a different registered name is
    // dropped.
    both.bus.deliverRaw("com.zibblebottouchbar.done", std::nullopt);
    both.bus.deliverRaw("com.zibblebottouchbar.done", "short");  // would be cut inside the prefix
    both.bus.deliverRaw("com.zibblebottouchbar.done", "com.zibblebottouchbar.hello");
    both.time.advanceBy(0);
    EXPECT_TRUE(both.zibble.empty());
    EXPECT_EQ(both.time.pendingCount(), 0u);
}

TEST(SignalTransport, QuickSuccessionArrivesInPostingOrderAfterWorkAlreadyQueued) {
    BothCharacters both;
    std::vector<std::string> order;
    both.time.scheduler().post([&] { order.push_back("queued before"); });
    for (const auto word : zibbleSignalWords)
        both.bus.post(zibblePrefix + std::string(word));
    both.time.scheduler().post(
        [&] { order.push_back("queued after: " + std::to_string(both.zibble.size())); });
    both.time.advanceBy(0);
    EXPECT_EQ(both.zibble, std::vector<std::string>(zibbleSignalWords.begin(), zibbleSignalWords.end()));
    // The later job saw all 14 words, so every delivery ran in posting order between the two jobs.
    EXPECT_EQ(order, (std::vector<std::string>{"queued before", "queued after: 14"}));
}

TEST(SignalTransport, APrefixThatIsASettingIsCutByItsOwnLength) {
    VirtualTime time{instantFromUnixSeconds(0)};
    FakeNotificationBus bus;
    std::vector<std::string> words;
    // With the two-character prefix "x.", the name "x.agentsback" yields "agentsback".
    listenForSignals(bus, time.scheduler(), "x.", zibbleSignalWords,
                     [&](const std::string& word) { words.push_back(word); });
    bus.post("x.agentsback");
    time.advanceBy(0);
    EXPECT_EQ(words, (std::vector<std::string>{"agentsback"}));
}

}  // namespace
}  // namespace zibble
