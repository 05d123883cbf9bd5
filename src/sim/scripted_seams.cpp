/*
 * Implements the scripted platform seams: each holds the state the script's lines set and answers
 * the characters' queries from it. The bus and the system events call stored callbacks when the
 * simulator posts or fires, the button passes a scripted tap on, and idle time is measured on the
 * virtual clock. The assertion seam turns the scripted video ids, microphone user and sound switch
 * into claim records under fixed process ids, which applicationName and executablePath map back to
 * programs.
 */
#include "sim/scripted_seams.h"

#include <utility>

#include "senses/media.h"

namespace zibble::sim {

void ScriptedBus::registerName(const std::string& name, Callback callback) {
    registrations_.emplace_back(name, std::move(callback));
}

void ScriptedBus::post(const std::string& name) {
    const std::size_t count = registrations_.size();  // a callback may register more names
    for (std::size_t i = 0; i < count; ++i) {
        if (registrations_[i].first == name) registrations_[i].second(name);
    }
}

void ScriptedSystemEvents::observe(SystemEvent event, std::function<void()> handler) {
    observers_[event].push_back(std::move(handler));
}

void ScriptedSystemEvents::fire(SystemEvent event) {
    const auto found = observers_.find(event);
    if (found == observers_.end()) return;
    const auto handlers = found->second;  // a handler may add observers
    for (const auto& handler : handlers)
        handler();
}

void ScriptedButton::tap() {
    // A tap before any handler is set does nothing.
    if (tapHandler_) tapHandler_();
}

// Idle time starts at 0 at construction, since the last input is taken to be now.
ScriptedIdle::ScriptedIdle(const Clock& clock) : clock_(clock), lastInput_(clock.now()) {}

double ScriptedIdle::secondsSinceLastInput() {
    return clock_.now() - lastInput_;
}

void ScriptedIdle::input() {
    lastInput_ = clock_.now();
}

void ScriptedIdle::idleFor(double seconds) {
    // Moving the last input that many seconds back makes secondsSinceLastInput read seconds now
    // and keep growing with the clock: after idleFor(200) it reads 200, and 10 virtual seconds
    // later 210.
    lastInput_ = clock_.now() + -seconds;
}

std::optional<std::string> ScriptedWorkspace::applicationName(ProcessId pid) {
    switch (pid) {
        case videoPlayerPid:
            return "Video Player";
        case callAppPid:
            return "Call";
        case assistantAppPid:
            return "Mornix";
        case musicPlayerPid:
            return "Music";
        default:
            return std::nullopt;
    }
}

namespace {

AssertionRecord audioClaim(ProcessId pid, std::string_view resource) {
    return AssertionRecord{{"ResourcesUsed", std::vector<std::string>{std::string(resource)}},
                           {"AssertionOnBehalfOfPID", std::int64_t{pid}},
                           {"AssertType", std::string("AudioStream")},
                           {"AssertName", std::string("audio stream")}};
}

}  // namespace

AssertionSnapshot ScriptedAssertions::snapshot() {
    AssertionSnapshot claims;
    // One display-awake claim per scripted id, all under the video player's pid; new ids give new
    // GlobalUniqueID values.
    for (std::int64_t id : videoIds) {
        claims[videoPlayerPid].push_back(
            AssertionRecord{{"AssertType", std::string("PreventUserIdleDisplaySleep")},
                            {"AssertName", std::string("Video playing")},
                            {"AssertionOnBehalfOfPID", std::int64_t{videoPlayerPid}},
                            {"GlobalUniqueID", id}});
    }
    // The sources are independent: microphone and sound can both add claims to the same snapshot.
    if (microphone == MicrophoneUser::otherApp)
        claims[callAppPid].push_back(audioClaim(callAppPid, microphoneResource));
    if (microphone == MicrophoneUser::assistant)
        claims[assistantAppPid].push_back(audioClaim(assistantAppPid, microphoneResource));
    if (sound == Switch::on)
        claims[musicPlayerPid].push_back(audioClaim(musicPlayerPid, soundOutputResource));
    return claims;
}

std::optional<std::string> ScriptedAssertions::executablePath(ProcessId pid) {
    switch (pid) {
        case videoPlayerPid:
            return "/usr/bin/video-player";
        case callAppPid:
            return "/usr/bin/call-app";
        case assistantAppPid:
            // Inside the assistant's desktop app's install folder, so that it counts as the assistant.
            return defaultMornixAppPathMarkers().back() + "mornix";
        case musicPlayerPid:
            return "/usr/bin/music-player";
        default:
            return std::nullopt;
    }
}

std::vector<PowerSource> ScriptedPower::powerSources() {
    if (!percent) return {};
    return {PowerSource{*percent, 100}};
}

void NoContacts::requestAccess(std::function<void(bool granted)> completion) {
    mainQueue_.post([completion = std::move(completion)] {
        // The completion always receives false, and only later from the main queue, never within
        // requestAccess itself.
        if (completion) completion(false);
    });
}

}  // namespace zibble::sim
