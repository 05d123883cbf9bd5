#pragma once

// A Zibble Bot on virtual time with fake seams and a small library of named clips, recording what plays.

#include <algorithm>
#include <string>
#include <vector>

#include "hosting/log.h"
#include "hosting/settings.h"
#include "platform/idle.h"
#include "support/fake_accessibility.h"
#include "support/fake_button.h"
#include "support/fake_notification_bus.h"
#include "support/fake_random.h"
#include "support/fake_system_events.h"
#include "support/fake_workspace.h"
#include "util/virtual_time.h"
#include "zibble/clip_fixture.h"
#include "zibble/library.h"
#include "zibble/zibble_bot.h"

namespace zibble::testing {

// A clip of the fixture library: `frames` frames at `fps`.
struct FixtureClip {
    std::string name;
    int frames = 2;
    double fps = 2;
};

// Every clip the bot asks for. Plain clips last 1 s (2 frames of 0.5 s); "_loop" clips are 12 frames at
// 24 fps, so a loop stretched to 4 s plays 8 rounds (96 frames) and one stretched to 2 s plays 4.
inline std::vector<FixtureClip> everyClip() {
    std::vector<FixtureClip> clips;
    for (const char* name :
         {"rest",      "happy",     "finished", "sad",       "confused",  "approving", "failed",
          "waking",    "laughing",  "excited",  "working_a", "working_b", "working_c", "working_d",
          "working_e", "working_f", "idle_a",   "idle_b",    "idle_d",    "curious"}) {
        clips.push_back({name});
    }
    for (const char* base :
         {"sleeping", "alerting", "thinking", "searching", "writing", "progress", "spawning", "receiving"}) {
        const std::string shape = base;
        clips.push_back({shape + "_in"});
        clips.push_back({shape + "_loop", 12, 24});
        clips.push_back({shape + "_out"});
    }
    return clips;
}

// Loads a library of the given clips from a throw-away frames folder: an index and a strip of 2 × 2-pixel
// frames per clip.
inline ZibbleLibrary fixtureLibrary(const std::vector<FixtureClip>& clips) {
    const ClipFolder folder;
    std::string index = "{";
    for (const FixtureClip& clip : clips) {
        if (index.size() > 1) index += ",";
        index += "\"" + clip.name + "\":{\"frames\":" + std::to_string(clip.frames) +
                 ",\"fps\":" + std::to_string(clip.fps) + "}";
        folder.writeStrip(clip.name, stripPixels(std::max(clip.frames, 1), 2));
    }
    folder.writeIndex(index + "}");
    return ZibbleLibrary(folder.resources());
}

// The user's idle time as it passes on the virtual clock; `input` is a keystroke now.
class ClockIdle : public Idle {
  public:
    explicit ClockIdle(const Clock& clock) : clock_(clock), lastInput_(clock.now()) {}
    double secondsSinceLastInput() override { return clock_.now() - lastInput_; }
    void input() { lastInput_ = clock_.now(); }

  private:
    const Clock& clock_;
    Instant lastInput_;
};

struct Played {
    double at;  // seconds since the harness started
    std::string name;
    Interruptible interruptible;
};

// The bot with its seams. Logs go to `log` only (no file); settings are the defaults unless given.
class BotHarness {
  public:
    explicit BotHarness(ZibbleLibrary library, Settings config = {})
        : bot(ZibbleBotSeams{time.clock(), time.scheduler(), button, random, bus, systemEvents, workspace,
                             accessibility, idle},
              std::move(library)) {
        setSettings(config);
        configureLogs(LogSetup{{},
                               [this] { return time.now(); },
                               [this](LogKind kind, std::string_view line) {
                                   if (kind == LogKind::zibble) log.emplace_back(line);
                               }});
        bot.setPlayObserver([this](const FrameList& clip, Interruptible interruptible) {
            played.push_back({elapsed(), clip.name, interruptible});
        });
    }
    ~BotHarness() {
        configureLogs(LogSetup{});
        setSettings(Settings{});
    }

    double elapsed() const { return time.now() - start_; }
    // Runs the virtual clock on by seconds.
    void run(double seconds) { time.advanceBy(seconds); }
    // Runs the virtual clock to `seconds` after the harness started.
    void runTo(double seconds) { time.advanceTo(start_ + seconds); }
    // Posts a signal word on the bus and lets the main queue deliver it.
    void signal(const std::string& word) {
        bus.post(settings().zibbleSignalPrefix + word);
        time.advanceBy(0);
    }
    // The names played since `from` (an index into played).
    std::vector<std::string> namesFrom(std::size_t from = 0) const {
        std::vector<std::string> names;
        for (std::size_t i = from; i < played.size(); ++i)
            names.push_back(played[i].name);
        return names;
    }
    // The first play of name at or after `from`; null when there is none.
    const Played* firstPlay(const std::string& name, std::size_t from = 0) const {
        for (std::size_t i = from; i < played.size(); ++i)
            if (played[i].name == name) return &played[i];
        return nullptr;
    }

    VirtualTime time{instantFromUnixSeconds(1'800'000'000)};
    FakeButton button{time.clock()};
    ScriptedRandom random{7};
    FakeNotificationBus bus;
    FakeSystemEvents systemEvents;
    FakeWorkspace workspace;
    FakeAccessibility accessibility;
    ClockIdle idle{time.clock()};
    std::vector<Played> played;
    std::vector<std::string> log;
    ZibbleBot bot;

  private:
    Instant start_ = time.now();
};

}  // namespace zibble::testing
