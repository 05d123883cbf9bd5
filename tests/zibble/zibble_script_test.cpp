#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "zibble/bot_fixture.h"

namespace zibble::testing {
namespace {

// Ten minutes of a working session: every activity, a command result, attention answered by a tap, agents
// out and back, a screen lock, and the user walking away long enough for the bot to fall asleep.
struct ScriptStep {
    double at;
    std::string what;
    std::function<void(BotHarness&)> act;
};

std::vector<ScriptStep> tenMinuteScript() {
    const auto say = [](const std::string& word) {
        return ScriptStep{0, word, [word](BotHarness& h) { h.signal(word); }};
    };
    std::vector<ScriptStep> steps;
    const auto at = [&](double t, ScriptStep step) {
        step.at = t;
        steps.push_back(std::move(step));
    };
    at(5.0, say("working"));
    at(20.0, say("read"));
    at(24.25, say("search"));
    at(31.0, say("write"));
    at(37.5, say("command"));
    at(42.5, say("passed"));
    at(80.0, say("attention"));
    at(90.0, {0, "tap", [](BotHarness& h) {
                  h.idle.input();
                  h.button.tap();
              }});
    at(100.0, say("agents"));
    at(115.0, say("agentsback"));
    at(130.0, say("done"));
    at(150.0, {0, "lock", [](BotHarness& h) { h.systemEvents.fire(SystemEvent::screenLocked); }});
    at(200.0, {0, "unlock", [](BotHarness& h) {
                   h.idle.input();
                   h.systemEvents.fire(SystemEvent::screenUnlocked);
               }});
    // No input from 200 s: asleep a little after 380 s.
    at(500.0, {0, "input", [](BotHarness& h) { h.idle.input(); }});
    return steps;
}

// Clip names with the random choices folded: any working clip is "working", the idle pause and any idle
// clip are "idle"; a name repeated in a row (a held loop, a run of working clips) counts once.
std::vector<std::string> foldedNames(const std::vector<Played>& played) {
    std::vector<std::string> folded;
    for (const Played& p : played) {
        std::string name = p.name;
        if (name.starts_with("working_")) name = "working";
        if (name == "still" || name.starts_with("idle_") || name == "curious") name = "idle";
        if (folded.empty() || folded.back() != name) folded.push_back(name);
    }
    return folded;
}

TEST(ZibbleBotScript, TenMinutesPlayTheExpectedClips) {
    BotHarness h(fixtureLibrary(everyClip()));
    h.bot.start();
    for (const ScriptStep& step : tenMinuteScript()) {
        h.runTo(step.at);
        step.act(h);
    }
    h.runTo(600.0);

    if (std::getenv("ZIBBLE_PRINT_TIMELINE")) {
        for (const Played& p : h.played)
            std::printf("%8.3f  %s%s\n", p.at, p.name.c_str(),
                        p.interruptible == Interruptible::yes ? "" : "  (whole)");
    }

    const std::string tripOut = "spawning_in+spawning_loop+spawning_out";
    const std::string tripBack = "receiving_in+receiving_loop+receiving_out";
    EXPECT_THAT(foldedNames(h.played),
                ::testing::ElementsAreArray(std::vector<std::string>{
                    "happy",        "idle",                             // greeting
                    "thinking_in",  "thinking_loop",  "thinking_out",   // working, then read
                    "working",                                          //
                    "searching_in", "searching_loop", "searching_out",  // search
                    "writing_in",   "writing_loop",   "writing_out",    // write
                    "progress_in",  "progress_loop",  "progress_out",   // command
                    "approving",                                        // passed
                    "progress_in",  "progress_loop",  "progress_out",   // still "command" for 8 s
                    "thinking_in",  "thinking_loop",  "thinking_out",   //
                    "alerting_in",  "alerting_loop",  "alerting_out",   // attention, tap
                    "thinking_in",  "thinking_loop",  "thinking_out",   //
                    tripOut,                                            // agents
                    "thinking_in",  "thinking_loop",  "thinking_out",   //
                    tripBack,                                           // agentsback
                    "thinking_in",  "thinking_loop",  "thinking_out",   //
                    "finished",     "idle",                             // done
                    "sleeping_in",  "sleeping_loop",  "sleeping_out",   // lock, unlock
                    "waking",       "idle",                             //
                    "sleeping_in",  "sleeping_loop",  "sleeping_out",   // idle 180 s, input
                    "waking",       "idle",
                }));

    const auto firstAfter = [&](const std::string& name, double t) -> double {
        for (const Played& p : h.played)
            if (p.name == name && p.at >= t) return p.at;
        return -1;
    };
    EXPECT_NEAR(firstAfter("approving", 0), 43.5, 1e-6);
    EXPECT_NEAR(firstAfter("alerting_in", 0), 81.0, 1e-6);  // the loop was cut at 80 s
    EXPECT_NEAR(firstAfter("sleeping_in", 0), 150.0, 1e-6);
    const double asleep = firstAfter("sleeping_in", 300.0);
    EXPECT_GT(asleep, 380.0);
    EXPECT_LE(asleep, 385.0);
    const double woke = firstAfter("sleeping_out", 400.0);
    EXPECT_GE(woke, 500.0);
    EXPECT_LE(woke, 505.0);
    EXPECT_THAT(h.log, ::testing::Contains("Zibble Bot app not found"));  // the tap's app control ran
}

}  // namespace
}  // namespace zibble::testing
