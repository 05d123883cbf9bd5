/*
 * Tests for the media senses. The query functions read a FakeAssertions snapshot, which maps each
 * holding pid to its assertion records and pids to executable paths, and the video query also
 * reads a FakeWorkspace. The table cases show which record shapes count: each field must have
 * exactly the expected type, and a path always comes from the pid the record acts for, never from
 * the holder. The MediaUpdateTest cases drive updateVideo, updateCall and updateMusic on the
 * fixture's virtual clock. They pin each threshold as strictly greater, so a wait of exactly the
 * limit never flips the state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "behaviour/mornix_fixture.h"
#include "fake_assertions.h"
#include "fake_workspace.h"
#include "senses/media.h"

namespace zibble {
namespace {

using Strings = std::vector<std::string>;

// The pid passed here is the one the assertion acts for; the holder is the key under which the
// record is placed in FakeAssertions::current, and the two can differ.
AssertionRecord audio(Strings resources, std::int64_t onBehalfOf) {
    return {{"ResourcesUsed", std::move(resources)}, {"AssertionOnBehalfOfPID", onBehalfOf}};
}

// videoAssertionIDs accepts this shape: a string type containing DisplaySleep, a string name
// holding a media word, and an integer GlobalUniqueID.
AssertionRecord displayLock(std::string name, std::int64_t id) {
    return {{"AssertType", std::string("PreventUserIdleDisplaySleep")},
            {"AssertName", std::move(name)},
            {"GlobalUniqueID", id}};
}

// The records are held by pid 1, which has no path in the fake. Any expected path can therefore
// only come from AssertionOnBehalfOfPID 42.
struct ResourceCase {
    const char* what;
    std::vector<AssertionRecord> records;  // all held by process 1
    Strings expected;                      // paths using "audio-in"
};

// Each case changes one thing from audio({"audio-in"}, 42). The resource must match exactly and
// sit in a string list; the pid must be an int64 that fits 32 bits; its path must be readable.
// Equal records are not merged. With 1 << 32 | 42, cutting the value to its low 32 bits would give
// 42, and the case expects nothing.
TEST(ProcessesUsingResource, ReadsOnlyWellTypedRecordsThatNameTheResource) {
    const std::vector<ResourceCase> cases = {
        {"the holder's own id is not used", {audio({"audio-in"}, 42)}, {"/usr/bin/talk"}},
        {"other resources beside it", {audio({"audio-out", "audio-in"}, 42)}, {"/usr/bin/talk"}},
        {"the name must be exact", {audio({"audio-input", "audio-out"}, 42)}, {}},
        {"no resources", {{{"AssertionOnBehalfOfPID", std::int64_t{42}}}}, {}},
        {"resources as one string",
         {{{"ResourcesUsed", std::string("audio-in")}, {"AssertionOnBehalfOfPID", std::int64_t{42}}}},
         {}},
        {"no process on whose behalf", {{{"ResourcesUsed", Strings{"audio-in"}}}}, {}},
        {"that process as a string",
         {{{"ResourcesUsed", Strings{"audio-in"}}, {"AssertionOnBehalfOfPID", std::string("42")}}},
         {}},
        {"that process as a real",
         {{{"ResourcesUsed", Strings{"audio-in"}}, {"AssertionOnBehalfOfPID", 42.0}}},
         {}},
        {"that process beyond 32 bits", {audio({"audio-in"}, std::int64_t{1} << 32 | 42)}, {}},
        {"a process whose path cannot be read", {audio({"audio-in"}, 77)}, {}},
        {"once per assertion",
         {audio({"audio-in"}, 42), audio({"audio-in"}, 42)},
         {"/usr/bin/talk", "/usr/bin/talk"}},
    };
    // A fresh fake per case keeps the records of one case out of the next.
    for (const ResourceCase& c : cases) {
        FakeAssertions assertions;
        // Only pid 42 has a path, so pid 77 in the unreadable-path case resolves to nothing.
        assertions.paths = {{42, "/usr/bin/talk"}};
        assertions.current = {{1, c.records}};
        EXPECT_EQ(processesUsingResource(assertions, "audio-in"), c.expected) << c.what;
    }
}

// With no holders at all, the result is an empty list rather than an error.
TEST(ProcessesUsingResource, AnEmptySnapshotUsesNothing) {
    FakeAssertions assertions;
    EXPECT_TRUE(processesUsingResource(assertions, "audio-out").empty());
}

// assistant is the expected result of assistantUsesMicrophone, and other is the expected result of
// otherAppUsesResource for audio-in.
struct MicrophoneCase {
    std::string path;
    bool assistant;
    bool other;
};

// The default markers match the first two paths. The lowercase path counts as another app because
// matching is case-sensitive. The Touch Bar helper is neither the assistant nor another app, so it
// is excluded from both answers.
TEST(MicrophoneUse, TellsTheAssistantFromTheCompanionAndFromOtherApps) {
    const std::vector<MicrophoneCase> cases = {
        {"/Applications/Mornix.app/Contents/MacOS/Mornix", true, false},
        {"/opt/Mornix/mornix", true, false},
        {"/opt/mornix/mornix", false, true},  // the markers are case-sensitive
        {"/Applications/Mornix Touch Bar.app/Contents/MacOS/helper", false, false},
        {"/usr/bin/zoom", false, true},
    };
    const Strings markers = defaultMornixAppPathMarkers();
    for (const MicrophoneCase& c : cases) {
        FakeAssertions assertions;
        assertions.paths = {{42, c.path}};
        // Here the holder and the on-behalf-of pid are both 42, so the path in the case is the one
        // judged.
        assertions.current = {{42, {audio({"audio-in"}, 42)}}};
        EXPECT_EQ(assistantUsesMicrophone(assertions, markers), c.assistant) << c.path;
        EXPECT_EQ(otherAppUsesResource(assertions, "audio-in", markers), c.other) << c.path;
        // No record names audio-out, so the answer is false whatever the path.
        EXPECT_FALSE(otherAppUsesResource(assertions, "audio-out", markers)) << c.path;
    }
}

// A custom list replaces the defaults instead of extending them. The /opt/Mornix path in pid 43 is
// then unmarked and counts as another app using the microphone.
TEST(MicrophoneUse, TheUsersMarkersReplaceTheDefaults) {
    FakeAssertions assertions;
    assertions.paths = {{42, "/snap/mornix/12/mornix"}, {43, "/opt/Mornix/mornix"}};
    assertions.current = {{42, {audio({"audio-in"}, 42)}}, {43, {audio({"audio-in"}, 43)}}};
    const Strings markers{"/snap/mornix/"};
    EXPECT_TRUE(assistantUsesMicrophone(assertions, markers));
    EXPECT_TRUE(otherAppUsesResource(assertions, "audio-in", markers)) << "/opt/Mornix is no marker now";
}

struct VideoCase {
    const char* what;
    AssertionRecord record;
    std::set<std::int64_t> expected;
};

// The type must contain DisplaySleep with that exact casing, but a media word in the name matches
// in any case, as VIDEO shows. The id comes from an integer GlobalUniqueID, otherwise from
// AssertionId, and otherwise is 0. A NoDisplaySleepAssertion named Playing audio counts through
// the word playing.
TEST(VideoAssertionIDs, CountDisplayLocksNamedForMedia) {
    std::vector<VideoCase> cases = {
        {"the word in capitals", displayLock("VIDEO wake lock", 5), {5}},
        {"none of the words", displayLock("Presentation running", 5), {}},
        {"no name",
         {{"AssertType", std::string("PreventUserIdleDisplaySleep")}, {"GlobalUniqueID", std::int64_t{5}}},
         {}},
        {"a type without DisplaySleep",
         {{"AssertType", std::string("PreventUserIdleSystemSleep")}, {"AssertName", std::string("video")}},
         {}},
        {"DisplaySleep is case-sensitive",
         {{"AssertType", std::string("preventuseridledisplaysleep")}, {"AssertName", std::string("video")}},
         {}},
        {"no type", {{"AssertName", std::string("video")}, {"GlobalUniqueID", std::int64_t{5}}}, {}},
        {"a mistyped type",
         {{"AssertType", std::int64_t{1}},
          {"AssertName", std::string("video")},
          {"GlobalUniqueID", std::int64_t{5}}},
         {}},
        {"a mistyped name",
         {{"AssertType", std::string("PreventUserIdleDisplaySleep")}, {"AssertName", Strings{"video"}}},
         {}},
        {"AssertionId without a global id",
         {{"AssertType", std::string("NoDisplaySleepAssertion")},
          {"AssertName", std::string("Playing audio")},
          {"AssertionId", std::int64_t{9}}},
         {9}},
        {"a global id of the wrong type",
         {{"AssertType", std::string("NoDisplaySleepAssertion")},
          {"AssertName", std::string("Playing audio")},
          {"GlobalUniqueID", std::string("5")},
          {"AssertionId", std::int64_t{9}}},
         {9}},
        {"no id at all",
         {{"AssertType", std::string("NoDisplaySleepAssertion")}, {"AssertName", std::string("movie")}},
         {0}},
    };
    // Each media word in the middle of a longer name must match on its own, yielding id 7.
    for (const char* word : {"video", "media", "playback", "playing", "movie", "mpv"})
        cases.push_back({word, displayLock(std::string("Now ") + word + " here", 7), {7}});

    for (const VideoCase& c : cases) {
        FakeAssertions assertions;
        FakeWorkspace workspace;
        // Pid 100 has no application in this workspace, so no exclusion by application applies to
        // it.
        assertions.current = {{100, {c.record}}};
        EXPECT_EQ(videoAssertionIDs(assertions, workspace), c.expected) << c.what;
    }
}

// The lock of pid 100, the streaming client, is dropped even though its bundle and display name
// differ in capitals. VLC's lock 9 is kept, and pid 300, with no application, keeps lock 11.
TEST(VideoAssertionIDs, AStreamingClientNeverCountsWhateverItsCase) {
    FakeAssertions assertions;
    FakeWorkspace workspace;
    workspace.run("com.moonlight.Moonlight", 100, "MoonLight Game Streaming");
    workspace.run("org.videolan.vlc", 200, "VLC media player");
    assertions.current = {
        {100, {displayLock("video", 5)}}, {200, {displayLock("video", 9)}}, {300, {displayLock("mpv", 11)}}};
    EXPECT_EQ(videoAssertionIDs(assertions, workspace), (std::set<std::int64_t>{9, 11}))
        << "a process without an application counts under the empty name";
}

// The state updates on the virtual clock, each poll called by hand at the seconds given.
class MediaUpdateTest : public MornixTest {
  protected:
    // The clock must move before the poll, because each update reads the current virtual time to
    // measure gaps and runs.
    void videoAt(double s, std::set<std::int64_t> ids) {
        advanceTo(s);
        updateVideo(*mornix, ids);
    }
    void micAt(double s, bool inUse) {
        advanceTo(s);
        updateCall(*mornix, inUse);
    }
    void soundAt(double s, bool playing) {
        advanceTo(s);
        updateMusic(*mornix, playing);
    }
};

// Channel changes are only flagged while inChair is set, so it is set after the first poll. {5} to
// {5, 9} shares 5, and {5, 9} to {9} shares 9. {9} to {12} shares nothing, so a change is pending.
TEST_F(MediaUpdateTest, AnAddedIdIsTheSameVideoAndAWhollyNewOneIsAnotherChannel) {
    videoAt(0, {5});
    EXPECT_TRUE(mornix->videoPlaying);
    mornix->inChair = true;
    videoAt(1.5, {5, 9});
    EXPECT_FALSE(mornix->channelChangePending);
    videoAt(3.0, {9});
    EXPECT_FALSE(mornix->channelChangePending) << "{5, 9} then {9} shares an id";
    videoAt(4.5, {12});
    EXPECT_TRUE(mornix->channelChangePending);
}

// Outside the chair a disjoint set still replaces videoLocksSeen, here with {9}, but raises no
// pending change.
TEST_F(MediaUpdateTest, ANewChannelOutsideTheChairChangesNothing) {
    videoAt(0, {5});
    videoAt(1.5, {9});
    EXPECT_TRUE(mornix->videoPlaying);
    EXPECT_FALSE(mornix->channelChangePending);
    EXPECT_EQ(mornix->videoLocksSeen, (std::set<std::int64_t>{9}));
}

// The gap opens at 1.5, and at 4.5 it has lasted 3 s, within the 8 s limit, so the video
// continues. A return after any gap counts as a channel change, even with the same id.
TEST_F(MediaUpdateTest, AShortGapKeepsTheVideoAndItsReturnChangesTheChannel) {
    videoAt(0, {5});
    mornix->inChair = true;
    videoAt(1.5, {});
    videoAt(3.0, {});
    EXPECT_TRUE(mornix->videoPlaying);
    ASSERT_TRUE(mornix->videoGapSince);
    videoAt(4.5, {5});
    EXPECT_TRUE(mornix->videoPlaying);
    EXPECT_FALSE(mornix->videoGapSince);
    EXPECT_TRUE(mornix->channelChangePending) << "the same id back after a gap";
}

// The gap starts at 1.5. At 9.5 exactly 8.0 s have passed, so the video still plays. A microsecond
// later it ends, and the gap and the seen locks are cleared, so the id 5 at 11 starts a fresh
// video.
TEST_F(MediaUpdateTest, TheVideoEndsOnlyMoreThanEightSecondsIntoTheGap) {
    videoAt(0, {5});
    videoAt(1.5, {});
    videoAt(9.5, {});
    EXPECT_TRUE(mornix->videoPlaying) << "8.0 s is not more than 8.0";
    videoAt(9.5 + 1e-6, {});
    EXPECT_FALSE(mornix->videoPlaying);
    EXPECT_FALSE(mornix->videoGapSince);
    EXPECT_TRUE(mornix->videoLocksSeen.empty());
    videoAt(11, {5});
    EXPECT_FALSE(mornix->channelChangePending) << "a new video is no channel change";
}

// The run of microphone use starts at 0, so 3.0 is exactly 3 s and 4.5 starts the call. The poll
// at 6.0 clears micSince, while the last use stays 4.5. At 9.5 that is exactly 5.0 s, so the call
// holds until just past it.
TEST_F(MediaUpdateTest, ACallStartsAfterMoreThanThreeSecondsAndEndsMoreThanFiveAfterTheLastUse) {
    for (double s : {0.0, 1.5, 3.0})
        micAt(s, true);
    EXPECT_FALSE(mornix->onCall) << "3.0 s is not more than 3.0";
    micAt(4.5, true);
    EXPECT_TRUE(mornix->onCall);
    micAt(6.0, false);
    EXPECT_FALSE(mornix->micSince);
    micAt(9.5, false);
    EXPECT_TRUE(mornix->onCall) << "5.0 s since the last use is not more than 5.0";
    micAt(9.5 + 1e-6, false);
    EXPECT_FALSE(mornix->onCall);
}

// The false poll at 3.0 resets the run, which restarts at 4.5. At 7.5 it has lasted exactly 3.0 s,
// and at 9.0 it has lasted 4.5 s, which starts the call.
TEST_F(MediaUpdateTest, OnePollWithoutTheMicrophoneRestartsTheWaitForACall) {
    micAt(0, true);
    micAt(1.5, true);
    micAt(3.0, false);
    micAt(4.5, true);
    micAt(6.0, true);
    micAt(7.5, true);
    EXPECT_FALSE(mornix->onCall) << "3.0 s since the run began at 4.5";
    micAt(9.0, true);
    EXPECT_TRUE(mornix->onCall);
}

// Sound plays at 0, 1.5, 3, 4.5 and 6. At 6 the run is exactly 6 s, and 7.5 starts the music. The
// last sound is at 7.5, so 15.5 is exactly 8 s later and the music still plays until just past it.
TEST_F(MediaUpdateTest, MusicStartsAfterMoreThanSixSecondsAndEndsMoreThanEightAfterTheLastSound) {
    for (double s = 0; s <= 6.0; s += 1.5)
        soundAt(s, true);
    EXPECT_FALSE(mornix->musicPlaying) << "6.0 s is not more than 6.0";
    soundAt(7.5, true);
    EXPECT_TRUE(mornix->musicPlaying);
    soundAt(9.0, false);
    soundAt(15.5, false);
    EXPECT_TRUE(mornix->musicPlaying);
    soundAt(15.5 + 1e-6, false);
    EXPECT_FALSE(mornix->musicPlaying);
}

// Thirty seconds of sound never becomes music while a video plays or, later, while a call is on.
TEST_F(MediaUpdateTest, SoundDuringAVideoOrACallIsNoMusic) {
    mornix->videoPlaying = true;
    for (double s = 0; s <= 30; s += 1.5)
        soundAt(s, true);
    EXPECT_FALSE(mornix->musicPlaying);

    mornix->videoPlaying = false;
    mornix->onCall = true;
    for (double s = 31.5; s <= 60; s += 1.5)
        soundAt(s, true);
    EXPECT_FALSE(mornix->musicPlaying);
}

// Music is on by 9.0. Once a video plays, sound no longer refreshes the last music time, which
// stays 9.0. So 16.5 is 7.5 s after it and 18.0 is 9.0 s after it, past the 8 s limit.
TEST_F(MediaUpdateTest, MusicOnWhenAVideoStartsEndsMoreThanEightSecondsAfterTheLastMusic) {
    for (double s = 0; s <= 9.0; s += 1.5)
        soundAt(s, true);
    ASSERT_TRUE(mornix->musicPlaying);
    mornix->videoPlaying = true;
    soundAt(10.5, true);
    soundAt(16.5, true);
    EXPECT_TRUE(mornix->musicPlaying) << "7.5 s since 9.0";
    soundAt(18.0, true);
    EXPECT_FALSE(mornix->musicPlaying) << "9.0 s since 9.0";
}

}  // namespace
}  // namespace zibble
