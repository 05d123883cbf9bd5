/*
 * Turns each signal word from the assistant into state changes on the delegate, mostly followed by
 * a refresh so the scene chooser can pick again. The clock is read once per call, and the stamps
 * set here are what tick later uses to expire work and attention. A word matching none of the
 * cases changes nothing.
 */
#include <array>
#include <string_view>
#include <utility>

#include "behaviour/app_delegate.h"
#include "figure/animations.h"

namespace zibble {

namespace {

// A "working" this long after the last attention signal means the user has answered it.
constexpr double attentionStaleAfter = 2.0;

// A match on these words also counts as a work signal.
constexpr std::array<std::pair<std::string_view, Activity>, 4> activityWords{{
    {"type", Activity::typing},
    {"read", Activity::reading},
    {"surf", Activity::surfing},
    {"command", Activity::command},
}};

}  // namespace

void AppDelegate::handleSignal(const std::string& word) {
    const Instant now = clock_.now();

    if (word == "working") {
        lastWorkSignal = now;
        // Example: attention at t=10 and working at t=11.5 keeps the request; working at t=12.5,
        // 2.5 s later, clears it.
        const bool attentionStale = needsAttention && now - lastAttentionSignal > attentionStaleAfter;
        if (attentionStale) needsAttention = false;
        const bool wasWorking = mornixWorking;
        mornixWorking = true;
        // Repeated working signals only stamp the time; refresh runs only when work starts or
        // attention was just cleared.
        if (!wasWorking || attentionStale) refresh();
        return;
    }
    if (word == "done") {
        mornixWorking = false;
        needsAttention = false;
        refresh();
        return;
    }
    if (word == "limit") {
        mornixWorking = false;
        needsAttention = false;
        // A reset time already past would announce "reset" at the next check, right after "stop".
        const std::optional<double> resetsAt = readLimitResetTime();
        // The clock's nanoseconds are turned into seconds for the comparison; a missing reset time
        // stores nothing.
        if (resetsAt && *resetsAt > static_cast<double>(now.nanos) / 1e9) upcomingResets["limit"] = *resetsAt;
        announce("stop", limitStop());
        return;
    }
    if (word == "attention" || word == "question") {
        needsAttention = true;
        // Each request sets the kind afresh, so an attention signal after a question makes it a
        // plain attention request.
        attentionIsQuestion = word == "question";
        attentionSince = now;
        lastAttentionSignal = now;
        refresh();
        return;
    }
    for (const auto& [activityWord, wordActivity] : activityWords) {
        if (word != activityWord) continue;
        activity = wordActivity;
        lastActivitySignal = now;
        lastWorkSignal = now;
        mornixWorking = true;
        // A new command forgets the previous result, so rule 9 in tick cannot play a stale passed
        // or failed.
        if (activity == Activity::command) pendingResult.reset();
        refresh();
        return;
    }
    if (word == "passed" || word == "failed") {
        // The result is kept only while a command is held or is the current activity; otherwise it
        // is dropped, but refresh still runs.
        if (held == Activity::command || activity == Activity::command) pendingResult = word == "passed";
        refresh();
        return;
    }
    if (word == "agents" || word == "agentsback") {
        // True queues a leaving trip and false a return; tick plays them one per pass in arrival
        // order.
        agentTrips.push_back(word == "agents");
        refresh();
        return;
    }
}

}  // namespace zibble
