/*
 * Replays a ten-minute session whose steps are keyed by second. run starts the delegate, advances
 * the clock to each step's second before running that step, then advances on to the end. Signals
 * go through the bus, and lock, unlock and idle changes go through the event and idle seams, as in
 * real use. The test compares a compressed story of the played names, plus a few first-play times.
 */
#include <algorithm>
#include <functional>
#include <map>

#include "mornix_fixture.h"

namespace zibble {
namespace {

// Ten minutes of an ordinary working session, driven through the bus and the system events as in real use,
// and the animations the figure shows for it.
class DayScriptTest : public MornixTest {
  protected:
    using Step = std::function<void()>;

    // Steps at the same second keep the order they were added, since a multimap inserts after
    // existing equal keys.
    void at(double second, Step step) { script.emplace(second, std::move(step)); }
    void signalAt(double second, const std::string& word) {
        at(second, [this, word] { bus.post("com.mornixtouchbar." + word); });
    }
    // A hook posts the word with every tool use, here every 4 s.
    void repeatedly(const std::string& word, double from, double to) {
        // The end is exclusive: a run from 5 to 20 posts at 5, 9, 13 and 17.
        for (double t = from; t < to; t += 4)
            signalAt(t, word);
    }

    void run(double seconds) {
        mornix->start();
        for (auto& [second, step] : script) {
            // Advancing first lets every timer that falls due before the step fire.
            advanceTo(second);
            step();
        }
        advanceTo(seconds);
    }

    // The names shown, with repeats in a row merged and every idle flourish (rest image and flourish) as
    // "idle".
    std::vector<std::string> story() const {
        std::vector<std::string> result;
        for (const std::string& raw : names()) {
            const std::string name = startsWith(raw, "rest+") ? "idle" : raw;
            // Merging repeats makes a loop played many times, or a run of idle flourishes, appear
            // once.
            if (result.empty() || result.back() != name) result.push_back(name);
        }
        return result;
    }

    double firstPlayOf(const std::string& name, double after = 0) const {
        // played is appended in time order, so the first match is the earliest; -1 means there is
        // none.
        for (const Played& p : played)
            if (p.sequence.name == name && p.at >= after) return p.at;
        return -1;
    }

    std::multimap<double, Step> script;
};

TEST_F(DayScriptTest, TenMinutesOfWork) {
    signalAt(5, "working");
    repeatedly("type", 5, 20);
    repeatedly("read", 20, 40);
    repeatedly("surf", 40, 60);
    repeatedly("command", 60, 76);
    // passed and failed arrive mid-run and show as commandPassed and commandFailed between command
    // loops.
    signalAt(66, "passed");
    repeatedly("command", 76, 90);
    signalAt(85, "failed");
    signalAt(90, "attention");
    signalAt(100, "working");  // the user answered; work goes on
    signalAt(110, "question");
    signalAt(125, "done");
    signalAt(140, "agents");
    signalAt(150, "agentsback");
    at(160, [this] {
        writeHomeFile(".mornix/touchbar-limits.json",
                      R"({"five_hour": {"used": 95, "resets_at": 1773200000}})");
    });
    at(169, [this] { writeHomeFile(".mornix/touchbar-limit-hit.json", "Limit reached. Resets in 1m."); });
    signalAt(170, "limit");
    at(300, [this] { events.fire(SystemEvent::screenLocked); });
    at(330, [this] { events.fire(SystemEvent::screenUnlocked); });
    at(360, [this] { idle.seconds = 200; });  // the user walks away
    at(420, [this] { idle.seconds = 0; });    // and comes back

    run(600);

    EXPECT_EQ(story(), (std::vector<std::string>{
                           "hello",         "idle",         "typingStart", "typingLoop",    "typingStop",
                           "readingStart",  "readingLoop",  "readingStop", "surfingStart",  "surfingLoop",
                           "surfingStop",   "commandStart", "commandLoop", "commandPassed", "commandLoop",
                           "commandFailed", "commandLoop",  "attention",   "typingStart",   "typingLoop",
                           "question",      "idle",         "agentTrip",   "idle",          "agentTrip",
                           "idle",          "limitSlow",    "idle",        "limitStop",     "idle",
                           "limitReset",    "idle",         "fallAsleep",  "sleepLoop",     "wake",
                           "idle",          "doze",         "wake",        "idle"}));
    EXPECT_DOUBLE_EQ(firstPlayOf("limitSlow"), 165) << "the slow poll after the file appeared";
    EXPECT_DOUBLE_EQ(firstPlayOf("limitStop"), 170);
    EXPECT_DOUBLE_EQ(firstPlayOf("limitReset"), 240) << "the first usage check after the reset at 230 s";
    EXPECT_DOUBLE_EQ(firstPlayOf("fallAsleep"), 300);
    EXPECT_DOUBLE_EQ(firstPlayOf("wake"), 330);
    EXPECT_GT(firstPlayOf("doze"), 360);
    EXPECT_LT(firstPlayOf("doze"), 372);
    // The wake after the doze comes no earlier than the return at 420.
    EXPECT_GE(firstPlayOf("wake", 400), 420);
    // By the end, work has stopped and nothing is held.
    EXPECT_FALSE(mornix->mornixWorking);
    EXPECT_FALSE(mornix->held);
}

}  // namespace
}  // namespace zibble
