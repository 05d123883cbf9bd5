/*
 * Builds each behaviour test's controller: an AppDelegate on virtual time whose clock, scheduler,
 * button, random source, bus, system events, idle, workspace, accessibility and contacts are all
 * fakes, with a home folder of its own for each test. Time moves only through advance and
 * advanceTo, which fire the controller's timers. The onPlay hook stores every started sequence
 * with its offset from start, and names and lastName read that list. The constructor calls build,
 * so mornix exists in every test; a test calls placeButton or start before driving tick or play.
 * ScriptedSenses answers probes from fields a test sets and logs the order of the calls.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "behaviour/app_delegate.h"
#include "fake_accessibility.h"
#include "fake_button.h"
#include "fake_contacts.h"
#include "fake_idle.h"
#include "fake_notification_bus.h"
#include "fake_random.h"
#include "fake_system_events.h"
#include "fake_workspace.h"
#include "hosting/log.h"
#include "hosting/settings.h"
#include "util/virtual_time.h"

namespace zibble {

// Tuesday 2026-03-10 12:00:00 UTC.
inline constexpr std::int64_t tuesdayNoon = 1773144000;

// Probes that a test sets; `calls` records the order in which the polls ask them.
class ScriptedSenses : public MornixSenses {
  public:
    // Each probe appends its name to calls before returning its field, so a test can check both
    // the answer and when it was asked.
    std::set<std::int64_t> videoAssertionIDs() override {
        calls.push_back("videoAssertionIDs");
        return videoIDs;
    }
    bool assistantUsesMicrophone() override {
        calls.push_back("assistantUsesMicrophone");
        return dictation;
    }
    void updateVideo(AppDelegate&, const std::set<std::int64_t>& ids) override {
        // Update calls only record themselves, with the size of ids, so a test sees how many IDs
        // reached the update.
        calls.push_back("updateVideo " + std::to_string(ids.size()));
    }
    void updateCall(AppDelegate&) override { calls.push_back("updateCall"); }
    bool isDownloading() override {
        calls.push_back("isDownloading");
        return download;
    }
    void updateMusic(AppDelegate&) override { calls.push_back("updateMusic"); }
    void checkBirthday(AppDelegate&) override { calls.push_back("checkBirthday"); }
    // The battery probe answers without adding to calls.
    std::optional<int> batteryPercent() override { return battery; }

    std::set<std::int64_t> videoIDs;
    bool dictation = false;
    bool download = false;
    std::optional<int> battery;
    std::vector<std::string> calls;
};

// A Mornix guy on virtual time, with every seam faked. Times are seconds after the fixture's start, which is
// a Tuesday noon in UTC unless a test moves it.
class MornixTest : public ::testing::Test {
  protected:
    struct Played {
        // Seconds after start when onPlay reported the sequence.
        double at;
        PlayedSequence sequence;
    };

    explicit MornixTest(std::int64_t startSeconds = tuesdayNoon)
        : start(instantFromUnixSeconds(startSeconds)), time(start), button(time.clock()) {
        // TZ is set to UTC so hour rules, such as night from 23:00, read the same hours on any
        // machine.
        setenv("TZ", "UTC", 1);
        tzset();
        // The path joins process ID and test name, so concurrent runs and separate tests never
        // share files; remove_all clears whatever an earlier run of the same test left.
        home = std::filesystem::temp_directory_path() /
               ("mornix_test_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home / ".mornix");
        // Settings go back to defaults, so no test inherits another's.
        setSettings(Settings{});
        // The log clock is the virtual time, and the sink keeps only mornix lines in logLines.
        configureLogs(LogSetup{{},
                               [this] { return time.now(); },
                               [this](LogKind kind, std::string_view message) {
                                   if (kind == LogKind::mornix) logLines.emplace_back(message);
                               }});
        build();
    }
    ~MornixTest() override {
        // The logger is reset first because its callbacks capture this, which is about to be
        // destroyed.
        configureLogs(LogSetup{});
        std::filesystem::remove_all(home);
    }

    // A fresh controller on the same seams (nothing started).
    void build(MornixSenses* withSenses = nullptr) {
        Folders folders;
        folders.home = home;
        folders.mornixAppData = home / ".config" / "Mornix";
        // make_unique replaces and destroys any earlier controller; tests that need scripted
        // probes pass a ScriptedSenses as withSenses.
        mornix = std::make_unique<AppDelegate>(MornixSeams{time.clock(),
                                                           time.scheduler(),
                                                           button,
                                                           random,
                                                           bus,
                                                           events,
                                                           idle,
                                                           workspace,
                                                           accessibility,
                                                           contacts,
                                                           folders,
                                                           withSenses,
                                                           {},
                                                           {}});
        // played is cleared so its indices count only this controller's sequences.
        played.clear();
        // The hook stamps each sequence with seconds() at the moment it starts.
        mornix->onPlay = [this](const PlayedSequence& sequence) { played.push_back({seconds(), sequence}); };
    }

    // Places the button as start does, without anything else of start: for driving tick and play directly.
    void placeButton() { mornix->button = &button; }

    double seconds() const { return time.now() - start; }
    void advance(double s) { time.advanceBy(s); }
    // advance moves by a duration; advanceTo goes to an absolute offset from start.
    void advanceTo(double s) { time.advanceTo(start + s); }

    // The names of the sequences played from index `from` on.
    std::vector<std::string> names(std::size_t from = 0) const {
        std::vector<std::string> result;
        for (std::size_t i = from; i < played.size(); ++i)
            result.push_back(played[i].sequence.name);
        return result;
    }
    // Gives an empty string when nothing has played, so callers need no size check.
    std::string lastName() const { return played.empty() ? "" : played.back().sequence.name; }

    void writeHomeFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = home / relative;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode writes the text byte for byte, and an existing file is truncated, so a
        // second write replaces the first.
        std::ofstream(path, std::ios::binary) << text;
    }

    Instant start;
    VirtualTime time;
    FakeButton button;
    ScriptedRandom random{7};
    FakeNotificationBus bus;
    FakeSystemEvents events;
    FakeIdle idle;
    FakeWorkspace workspace;
    FakeAccessibility accessibility;
    FakeContacts contacts;
    std::filesystem::path home;
    std::vector<std::string> logLines;
    std::vector<Played> played;
    // Declared last, mornix is destroyed first, before the fakes it was handed.
    std::unique_ptr<AppDelegate> mornix;
};

inline bool startsWith(const std::string& text, const std::string& prefix) {
    // compare returns 0 only when the first prefix.size() characters equal prefix; a shorter text
    // compares short and fails, and an empty prefix always matches.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace zibble
