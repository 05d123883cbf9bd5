/*
 * Tests logLine's stamp format and how writeLog and writeMornixLog append to each character's own
 * file in the configured folder. The fixture points the logs at a temporary folder, a clock that
 * reads the member now, and an observer that collects every kind and message into heard. TearDown
 * resets the setup so no test's lambdas outlive it. Later tests check that a missing folder, an
 * unopenable file, a file the user cannot write, or an empty folder path never creates or replaces
 * anything, while the observer still hears each message.
 */
#include "hosting/log.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "zibble/clip_fixture.h"

namespace zibble {
namespace {

namespace fs = std::filesystem;

// Reads raw bytes so that line feeds and UTF-8 compare exactly.
std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// 2025-03-04 17:05:09 UTC.
constexpr Instant march4 = instantFromUnixSeconds(1741107909);

TEST(LogLine, IsTheUtcTimeASpaceTheMessageAndALineFeed) {
    // A negative instant rounds down to the earlier second, so Instant{-1} is 23:59:59 on the day
    // before the epoch, and the leap-day case checks the date arithmetic.
    const std::vector<std::pair<Instant, std::string>> cases = {
        {march4, "2025-03-04 17:05:09 +0000 "},
        {Instant{march4.nanos + 999'999'999}, "2025-03-04 17:05:09 +0000 "},  // the fraction is dropped
        {Instant{0}, "1970-01-01 00:00:00 +0000 "},
        {Instant{-1}, "1969-12-31 23:59:59 +0000 "},
        {instantFromUnixSeconds(1709251199), "2024-02-29 23:59:59 +0000 "},
    };
    for (const auto& [t, stamp] : cases)
        EXPECT_EQ(logLine(t, "hello"), stamp + "hello\n");
    EXPECT_EQ(logLine(march4, ""), "2025-03-04 17:05:09 +0000 \n");
    // The message is not escaped: an inner line feed stays, and only one line feed is added at the
    // end.
    EXPECT_EQ(logLine(march4, "two\nlines"), "2025-03-04 17:05:09 +0000 two\nlines\n");
}

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock reads now at each write, so a test moves time by assigning to it.
        configureLogs(LogSetup{folder.path(), [this] { return now; },
                               [this](LogKind kind, std::string_view message) {
                                   heard.emplace_back(kind, std::string(message));
                               }});
    }
    void TearDown() override { configureLogs(LogSetup{}); }

    fs::path zibbleLog() const { return folder.path() / "ZibbleBotTouchBar.log"; }
    fs::path mornixLog() const { return folder.path() / "ZibbleBotTouchBar-mornix.log"; }

    testing::TemporaryFolder folder;
    Instant now = march4;
    std::vector<std::pair<LogKind, std::string>> heard;
};

TEST_F(LogTest, AppendsOneLinePerCallToEachCharactersOwnLog) {
    writeLog("signal read");
    EXPECT_EQ(contentOf(zibbleLog()), "2025-03-04 17:05:09 +0000 signal read\n");
    // 17:05:09 plus 61.5 s is 17:06:10.5, which is stamped 17:06:10 because the fraction is
    // dropped.
    now = now + 61.5;
    writeLog("");
    writeMornixLog("Geburtstag: Jürgen ✓");
    writeLog("two\nlines");
    EXPECT_EQ(contentOf(zibbleLog()),
              "2025-03-04 17:05:09 +0000 signal read\n"
              "2025-03-04 17:06:10 +0000 \n"
              "2025-03-04 17:06:10 +0000 two\nlines\n");
    // The message bytes are written unchanged, with no re-encoding.
    EXPECT_EQ(contentOf(mornixLog()), "2025-03-04 17:06:10 +0000 Geburtstag: J\xc3\xbcrgen \xe2\x9c\x93\n");
    // The observer hears every call, empty ones included, in call order and with its kind.
    EXPECT_EQ(heard, (std::vector<std::pair<LogKind, std::string>>{{LogKind::zibble, "signal read"},
                                                                   {LogKind::zibble, ""},
                                                                   {LogKind::mornix, "Geburtstag: Jürgen ✓"},
                                                                   {LogKind::zibble, "two\nlines"}}));
    // Only the two logs are in the folder: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 2);
}

TEST_F(LogTest, KeepsWhatTheLogAlreadyHolds) {
    testing::writeText(zibbleLog(), "earlier run\n");
    writeLog("started");
    EXPECT_EQ(contentOf(zibbleLog()), "earlier run\n2025-03-04 17:05:09 +0000 started\n");
}

TEST_F(LogTest, AMissingFolderIsNotCreatedAndTheObserverStillHears) {
    configureLogs(LogSetup{
        folder.path() / "gone", [this] { return now; },
        [this](LogKind kind, std::string_view message) { heard.emplace_back(kind, std::string(message)); }});
    writeLog("lost");
    EXPECT_FALSE(fs::exists(folder.path() / "gone"));
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(LogTest, ALogThatCannotBeOpenedIsNeverReplaced) {
    // A FIFO without a reader cannot be opened for writing by anyone, root included.
    ASSERT_EQ(::mkfifo(zibbleLog().c_str(), 0600), 0);
    writeLog("dropped");
    // writeLog returns without blocking on the FIFO and leaves it in place.
    EXPECT_TRUE(fs::is_fifo(zibbleLog()));

    // A dangling link is not replaced by a fresh file either.
    fs::create_symlink(folder.path() / "elsewhere.log", mornixLog());
    writeMornixLog("dropped");
    EXPECT_TRUE(fs::is_symlink(mornixLog()));
    // Writing through the link would have created its target.
    EXPECT_FALSE(fs::exists(folder.path() / "elsewhere.log"));

    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 2);
    EXPECT_EQ(heard.size(), 2u);
}

// The log after a run with sudo: owned by root, in a folder the user may write. The user's next run must
// not replace it through the folder.
TEST_F(LogTest, ALogTheUserCannotWriteKeepsItsHistory) {
    testing::writeText(zibbleLog(), "history\n");
    if (::geteuid() != 0) {
        fs::permissions(zibbleLog(), fs::perms::owner_read);
        writeLog("dropped");
        EXPECT_EQ(contentOf(zibbleLog()), "history\n");
        return;
    }
    // As root, write as the unprivileged user "nobody" from a child process.
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(zibbleLog(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::others_read);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child exits with code 2 if dropping privileges fails, which the status check below
        // reports, and _exit skips the copied process's exit handlers and stdio flushing.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        // The child needs its own setup, without the parent's observer.
        configureLogs(LogSetup{folder.path(), [] { return march4; }, {}});
        writeLog("dropped");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(contentOf(zibbleLog()), "history\n");
    // Only the original log remains, with no replacement or temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
}

TEST_F(LogTest, AnEmptyFolderWritesNoFile) {
    configureLogs(LogSetup{{}, {}, [this](LogKind kind, std::string_view message) {
                               heard.emplace_back(kind, std::string(message));
                           }});
    writeLog("heard only");
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 0);
}

}  // namespace
}  // namespace zibble
