/*
 * Runs MachineSenses end to end through the Mornix fixture on virtual time. Power assertions,
 * power sources and installer activity are faked. Each test sets up the fake machine, starts the
 * figure and advances past polls and the greeting. It then checks the figure's flags, current look
 * and played animation names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behaviour/mornix_fixture.h"
#include "fake_assertions.h"
#include "fake_power.h"
#include "figure/animations.h"
#include "senses/machine_senses.h"

namespace zibble {
namespace {

class FakeInstallers : public InstallerActivity {
  public:
    bool installerRunning() override { return running; }
    bool running = false;
};

// Space-separated animation names, used only to make failure messages readable.
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

// The Mornix guy started with the real probes over faked machine services, on virtual time.
class MachineSensesTest : public MornixTest {
  protected:
    MachineSensesTest() {
        Folders folders;
        folders.home = home;
        folders.downloads = home / "Downloads";
        std::filesystem::create_directories(folders.downloads);
        // The fixture owns the senses through the unique_ptr; build only receives the raw pointer.
        senses = std::make_unique<MachineSenses>(
            MachineSensesSeams{&assertions, workspace, installers, power, contacts, folders});
        contacts.status = ContactsAuthorization::denied;
        build(senses.get());
    }

    void holdAudio(const std::string& resource, const std::string& path, ProcessId pid) {
        // Recording the process path lets the senses tell who holds the audio resource, which
        // separates the assistant's own microphone from a call.
        assertions.paths[pid] = path;
        assertions.current[pid].push_back({{"ResourcesUsed", std::vector<std::string>{resource}},
                                           {"AssertionOnBehalfOfPID", std::int64_t{pid}}});
    }

    bool playedName(const std::string& name) const {
        const auto all = names();
        return std::find(all.begin(), all.end(), name) != all.end();
    }

    FakeAssertions assertions;
    FakePower power;
    FakeInstallers installers;
    std::unique_ptr<MachineSenses> senses;
};

TEST_F(MachineSensesTest, AVideoSeatsHimInTheArmchair) {
    // An idle-display-sleep assertion named as a video wake lock is what the test expects to read
    // as video.
    assertions.current[300] = {{{"AssertType", std::string("PreventUserIdleDisplaySleep")},
                                {"AssertName", std::string("Video Wake Lock")},
                                {"GlobalUniqueID", std::int64_t{5}}}};
    mornix->start();
    advance(1.5);
    EXPECT_TRUE(mornix->videoPlaying) << "at the first poll";
    advance(hello().totalSeconds() + 10);
    EXPECT_TRUE(playedName("chairStart")) << joined(names());
    EXPECT_TRUE(mornix->inChair);
    EXPECT_EQ(lastName(), "watchLoop");

    assertions.current.clear();
    // Twelve seconds covers the next poll after the assertion vanishes, which must end the
    // armchair state.
    advance(12);
    EXPECT_FALSE(mornix->videoPlaying);
    EXPECT_FALSE(mornix->inChair) << joined(names());
    EXPECT_TRUE(playedName("chairStop"));
}

TEST_F(MachineSensesTest, ACallLaysHimOnTheBedAndDictationIsNoCall) {
    holdAudio("audio-in", "/opt/Mornix/mornix", 400);
    mornix->start();
    advance(hello().totalSeconds() + 10);
    // A microphone held by the assistant's own path counts as listening but not as a call.
    EXPECT_TRUE(mornix->listening);
    EXPECT_FALSE(mornix->onCall) << "the assistant's own microphone";

    assertions.current.clear();
    holdAudio("audio-in", "/usr/bin/telephone", 401);
    // Listening must end by the next poll, while onCall is only checked after a further 4.5 s.
    advance(1.5);
    EXPECT_FALSE(mornix->listening);
    advance(4.5);
    EXPECT_TRUE(mornix->onCall);
    advance(10);
    EXPECT_TRUE(mornix->onBed) << joined(names());
    EXPECT_TRUE(playedName("bedStart"));
    EXPECT_EQ(lastName(), "bedCallLoop");
}

TEST_F(MachineSensesTest, MusicGivesHimHeadphones) {
    holdAudio("audio-out", "/usr/bin/player", 500);
    mornix->start();
    advance(hello().totalSeconds() + 12);
    ASSERT_TRUE(mornix->musicPlaying);
    EXPECT_TRUE(mornix->currentLook().headphones);
    EXPECT_TRUE(played.back().sequence.look.headphones) << joined(names());
    EXPECT_EQ(lastName(), "musicLoop");
}

TEST_F(MachineSensesTest, ADownloadGivesHimTheBoxAndAnInstallerDoesToo) {
    mornix->start();
    advance(hello().totalSeconds() + 2);
    // Written after the greeting so that the box can only come from the download poll.
    std::ofstream(home / "Downloads" / "film.mkv.crdownload") << "x";
    advance(1.5 + 10);
    EXPECT_TRUE(mornix->downloading);
    EXPECT_TRUE(mornix->carryingBox) << joined(names());
    EXPECT_EQ(lastName(), "boxLoop");

    std::filesystem::remove(home / "Downloads" / "film.mkv.crdownload");
    // The installer alone must keep the box after the partial file is removed.
    installers.running = true;
    advance(10);
    EXPECT_TRUE(mornix->carryingBox);
    installers.running = false;
    advance(10);
    EXPECT_FALSE(mornix->downloading);
    EXPECT_FALSE(mornix->carryingBox) << joined(names());
}

TEST_F(MachineSensesTest, ALowBatteryTurnsHimRedFromStartAndAtTheSlowPoll) {
    // The empty first source is skipped, and 15 of 100 gives redness 2 before any time passes.
    power.sources = {{std::nullopt, std::nullopt}, {15, 100}};
    mornix->start();
    EXPECT_EQ(mornix->redness, 2);
    EXPECT_EQ(played.front().sequence.look.redness, 2) << "the greeting is already red";

    power.sources = {{9, 100}};
    // At 14.9 s the new 9 % reading is not yet applied; only the poll at 15 s turns it into
    // redness 3.
    advance(14.9);
    EXPECT_EQ(mornix->redness, 2);
    advance(0.1);
    EXPECT_EQ(mornix->redness, 3);

    power.sources.clear();  // the battery went away: the last reading stays
    advance(15);
    EXPECT_EQ(mornix->redness, 3);
}

// The fixture's day is 2026-03-10.
TEST_F(MachineSensesTest, ABirthdayFileGivesThePartyHatAndOneParty) {
    writeHomeFile(".mornix/touchbar-birthday.txt", "My birthday is 10th of March\n");
    mornix->start();
    advance(1.5);
    EXPECT_EQ(logLines.back(), "birthday found in touchbar-birthday.txt");
    EXPECT_EQ(mornix->currentLook().hat, Hat::party);
    // 7210 s spans the three hourly searches listed below, yet the party must play only once.
    advanceTo(2 * 3600 + 10);
    const auto all = names();
    EXPECT_EQ(std::count(all.begin(), all.end(), "birthdayParty"), 1)
        << "once on the day, through hourly searches";
    EXPECT_EQ(played.back().sequence.look.hat, Hat::party);
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "birthday found in touchbar-birthday.txt"), 3)
        << "at 1.5 s, 3603 s and 7204.5 s";
}

}  // namespace
}  // namespace zibble
