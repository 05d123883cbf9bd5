/*
 * Tests the limit watcher. checkLimits reads a limits file of named windows and a usage history of
 * samples, and reports slow, stop and reset announcements through a callback. Its memory lives in
 * three maps owned by the fixture and handed in on every call, so successive check calls act like
 * successive polls. The maps hold upcoming reset times per window, the last level shown per period
 * (keyed name@resetsAt or name@desktop) and the last desktop usage per name. The rest tests
 * pulling a reset time out of limit-hit text against a virtual clock.
 */
#include "senses/limits.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "util/virtual_time.h"

namespace zibble {
namespace {

namespace fs = std::filesystem;

// 2026-03-10 18:00:00 UTC.
constexpr std::int64_t tuesdayEvening = 1773165600;
// 34400 seconds after tuesdayEvening; window() uses it as the default reset time, giving the key
// suffix @1773200000.
constexpr double future = 1773200000;  // later that night

class LimitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock-time pattern reads the local calendar; the tests pin it to UTC.
        setenv("TZ", "UTC", 1);
        // tzset makes the changed TZ apply to this process's local-time conversions.
        tzset();
        // Adding the test name gives each test its own empty folder, so files written by one test
        // cannot reach another.
        folder =
            fs::temp_directory_path() / ("limits_test_" + std::to_string(getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        files = LimitFiles{folder / "touchbar-limits.json", folder / "plan-usage-history.json",
                           folder / "touchbar-limit-hit.json"};
    }
    void TearDown() override { fs::remove_all(folder); }

    static void write(const fs::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    // One check at `now`; returns what it announced, as letters: s(low), S(top), r(eset).
    std::string check(double now = tuesdayEvening) {
        std::string heard;
        // Only the fixture's maps survive between calls, so clearing one of them undoes what
        // earlier checks remembered.
        checkLimits(
            files, now, LimitTracking{upcomingResets, shownLimitLevel, lastDesktopUsage},
            [&](LimitAnnouncement a) {
                heard += a == LimitAnnouncement::slow ? 's' : a == LimitAnnouncement::stop ? 'S' : 'r';
            });
        return heard;
    }

    static std::string window(const std::string& name, double used, double resetsAt = future) {
        // std::to_string of a double writes six decimals (91.5 becomes 91.500000). resetsAt is
        // cast to an integer so the JSON holds whole seconds.
        return "{\"" + name + "\": {\"used\": " + std::to_string(used) +
               ", \"resets_at\": " + std::to_string(static_cast<std::int64_t>(resetsAt)) + "}}";
    }

    static std::string history(const std::string& samples) { return R"({"samples": [)" + samples + "]}"; }

    fs::path folder;
    LimitFiles files;
    std::map<std::string, double> upcomingResets;
    std::map<std::string, int> shownLimitLevel;
    std::map<std::string, double> lastDesktopUsage;
};

TEST_F(LimitsTest, AWindowAnnouncesEachLevelOnceAsItRises) {
    // 91.5 first enters the 90 level and says slow, and 95 stays in that level. 99.2 reaches 99
    // and says stop, and 100 adds nothing, leaving the stored level at 99.
    const std::vector<std::pair<double, std::string>> steps = {{91.5, "s"}, {95, ""}, {99.2, "S"}, {100, ""}};
    for (const auto& [used, expected] : steps) {
        write(files.limits, window("five_hour", used));
        EXPECT_EQ(check(), expected) << "used " << used;
    }
    EXPECT_EQ(upcomingResets.at("five_hour"), future);
    EXPECT_EQ(shownLimitLevel.at("five_hour@1773200000"), 99);
}

TEST_F(LimitsTest, AWindowFirstSeenAtTheLimitShowsOnlyStop) {
    write(files.limits, window("weekly", 99.5));
    // Reaching 99 at first sight skips slow entirely, and the second check repeats nothing.
    EXPECT_EQ(check(), "S");
    EXPECT_EQ(check(), "");
}

TEST_F(LimitsTest, ANewPeriodOfAWindowIsAnnouncedAgain) {
    write(files.limits, window("weekly", 92, future));
    EXPECT_EQ(check(), "s");
    write(files.limits, window("weekly", 92, future + 3600));
    // The level key includes resets_at, so a later reset time starts a fresh period and slow is
    // heard again.
    EXPECT_EQ(check(), "s");
}

TEST_F(LimitsTest, ADueResetIsAnnouncedOnceAtItsTime) {
    write(files.limits, window("five_hour", 50));
    EXPECT_EQ(check(), "");
    EXPECT_EQ(upcomingResets.count("five_hour"), 1u);
    fs::remove(files.limits);
    // With the file gone, the remembered reset still fires: not half a second early, once at its
    // time, and then it is dropped.
    EXPECT_EQ(check(future - 0.5), "");
    EXPECT_EQ(check(future), "r");
    EXPECT_EQ(upcomingResets.count("five_hour"), 0u);
    EXPECT_EQ(check(future + 15), "");
}

TEST_F(LimitsTest, FilesOfAnotherShapeAreIgnoredWhole) {
    const std::string good = R"("five_hour": {"used": 95, "resets_at": 1773200000})";
    // Every case still holds the valid five_hour window. A silent result therefore shows that a
    // non-number member, a wrong type or a parse failure discards the whole file.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a string member in another window", "{" + good + R"(, "weekly": {"used": 1, "plan": "pro"}})"},
        {"a string member in the window itself",
         R"({"five_hour": {"used": 95, "resets_at": 1773200000, "x": ""}})"},
        {"a Bool member", "{" + good + R"(, "weekly": {"used": true}})"},
        {"a window that is a number", "{" + good + R"(, "weekly": 3})"},
        {"a nested object", "{" + good + R"(, "weekly": {"used": {"a": 1}}})"},
        {"an array at the top", "[" + good.substr(good.find('{')) + "]"},
        {"broken JSON", "{" + good},
        {"an empty file", ""},
    };
    for (const auto& [what, text] : cases) {
        write(files.limits, text);
        EXPECT_EQ(check(), "") << what;
        EXPECT_TRUE(upcomingResets.empty()) << what;
        EXPECT_TRUE(shownLimitLevel.empty()) << what;
    }
}

TEST_F(LimitsTest, WindowsWithoutAUsableResetTimeOrUseAreSkipped) {
    write(files.limits, R"({
        "past": {"used": 95, "resets_at": 1773165000},
        "now": {"used": 95, "resets_at": 1773165600},
        "no_used": {"resets_at": 1773200000},
        "no_reset": {"used": 99},
        "beyond_64_bits": {"used": 99, "resets_at": 1e30},
        "ok": {"used": 90, "resets_at": 1773200000, "extra": 7}
    })");
    // Only ok survives, and its 90 gives slow. resets_at must be strictly after now (past and now
    // fail), both members must exist, 1e30 cannot become a 64-bit time, and an extra numeric
    // member is tolerated.
    EXPECT_EQ(check(), "s");
    EXPECT_EQ(upcomingResets, (std::map<std::string, double>{{"ok", future}}));
    EXPECT_EQ(shownLimitLevel, (std::map<std::string, int>{{"ok@1773200000", 90}}));
}

TEST_F(LimitsTest, TheUsageHistoryAnnouncesFromItsNewestSample) {
    // Equal times: the earliest in the list wins; a sample without "t" counts as time 0.
    write(files.usageHistory, history(R"({"t": 5, "u": {"session": 10}},
                                        {"t": 9, "u": {"session": 92}},
                                        {"t": 9, "u": {"session": 99}},
                                        {"u": {"session": 100}})"));
    EXPECT_EQ(check(), "s");
    // The two samples at time 9 tie, so the earlier 92 beats 99. 92 falls in the 90 level, hence a
    // single slow.
    EXPECT_EQ(lastDesktopUsage.at("session"), 92);
    EXPECT_EQ(shownLimitLevel.at("session@desktop"), 90);
}

TEST_F(LimitsTest, ADropOfMoreThanFivePointsIsAReset) {
    struct Case {
        double before, after;
        std::string expected;
    };
    // 80 to 74.9 is a drop of 5.1 points and counts as a reset; a drop of exactly 5 does not.
    for (const Case& c : {Case{80, 74.9, "r"}, Case{80, 75, ""}, Case{95, 60, "r"}}) {
        lastDesktopUsage.clear();
        shownLimitLevel.clear();
        write(files.usageHistory, history(R"({"t": 1, "u": {"session": )" + std::to_string(c.before) + "}}"));
        check();
        write(files.usageHistory, history(R"({"t": 2, "u": {"session": )" + std::to_string(c.after) + "}}"));
        EXPECT_EQ(check(), c.expected) << c.before << " to " << c.after;
    }
}

TEST_F(LimitsTest, AfterADesktopResetTheWindowIsAnnouncedAgain) {
    // The drop from 99 to 50 is a reset and clears the shown level, so 91 announces slow again.
    const std::vector<std::pair<double, std::string>> steps = {{95, "s"}, {99, "S"}, {50, "r"}, {91, "s"}};
    for (const auto& [used, expected] : steps) {
        write(files.usageHistory, history(R"({"t": 1, "u": {"session": )" + std::to_string(used) + "}}"));
        EXPECT_EQ(check(), expected) << "used " << used;
    }
}

TEST_F(LimitsTest, UsageHistoriesOfAnotherShapeAreIgnored) {
    // Empty, non-array or non-object samples, a non-number usage and a top-level array must all
    // leave the desktop usage untouched.
    for (const std::string text : {R"({"samples": []})", R"({"samples": {}})", R"({"other": 1})",
                                   R"({"samples": [{"t": 1, "u": {"s": 95}}, 3]})",
                                   R"({"samples": [{"t": 1, "u": {"s": 95, "plan": "max"}}]})",
                                   R"({"samples": [{"t": 1, "u": [95]}]})", R"([1])"}) {
        write(files.usageHistory, text);
        EXPECT_EQ(check(), "") << text;
        EXPECT_TRUE(lastDesktopUsage.empty()) << text;
    }
}

TEST_F(LimitsTest, DueResetsComeBeforeTheFilesAreRead) {
    // A reset stored for exactly now is already due.
    upcomingResets["limit"] = tuesdayEvening;
    write(files.usageHistory, history(R"({"t": 1, "u": {"s": 99}})"));
    write(files.limits, window("w", 95));
    // The expected letters fix the order: the due reset first, then the usage history's stop, then
    // the limits file's slow.
    EXPECT_EQ(check(), "rSs");
}

TEST_F(LimitsTest, LimitHitTextNamesTheResetTime) {
    VirtualTime time(instantFromUnixSeconds(tuesdayEvening));
    const double now = tuesdayEvening;
    const double day = 86400;
    struct Case {
        std::string text;
        std::optional<double> expected;
    };
    // From 18:00 the traces run as follows. 2h 5m is 7500 s. 5pm has passed, so it means 17:00 the
    // next day, 23 h on. 12am is the coming midnight, 6 h on, and 12pm is the next noon. 6:30 P.M.
    // is 1800 s on, and a trailing (UTC) is accepted.
    const std::vector<Case> cases = {
        {R"({"error": {"resets_at": 1773190000}})", 1773190000},
        {R"({"message": "{\"resetsAt\" : 1773190000}"})", 1773190000},  // escaped inside a JSON string
        {R"(RESETS_AT:1773190000)", 1773190000},
        {"resets_at: 123456789", std::nullopt},  // nine digits: no other pattern matches either
        {"Limit reached; resets in 2h 5m", now + 7500},
        {"resets in 45m", now + 2700},
        {"Resets In 3H", now + 3 * 3600},
        {"resets in 99999999999999999999h 5m", now + 300},  // hours beyond 64 bits do not convert
        {"resets in a while", std::nullopt},
        {"resets 5pm", now + 23 * 3600},           // 17:00 has passed: tomorrow
        {"resets at 12am", now + 6 * 3600},        // midnight
        {"resets at 12pm", now + day - 6 * 3600},  // noon tomorrow
        {"Resets at 6:30 P.M.", now + 1800},       // later today
        {"resets at 7:05pm (UTC)", now + 3900},
        {"you are out of messages", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(limitResetTimeFromText(c.text, time.clock()), c.expected) << c.text;
}

TEST_F(LimitsTest, OnlyReadableRegularUtf8FilesAreRead) {
    VirtualTime time(instantFromUnixSeconds(tuesdayEvening));
    EXPECT_EQ(readLimitResetTime(files.limitHit, time.clock()), std::nullopt) << "missing";

    write(files.limitHit, "resets_at: 1773190000");
    EXPECT_EQ(readLimitResetTime(files.limitHit, time.clock()), 1773190000);

    write(files.limitHit, "resets_at: 1773190000 \xff");
    EXPECT_EQ(readLimitResetTime(files.limitHit, time.clock()), std::nullopt) << "not UTF-8";

    // A mebibyte of padding on top of the text pushes the file past the size cap.
    write(files.limitHit, "resets_at: 1773190000" + std::string(1u << 20, ' '));
    EXPECT_EQ(readLimitResetTime(files.limitHit, time.clock()), std::nullopt) << "over 1 MiB";

    // A FIFO must not block: nobody ever writes to it.
    fs::remove(files.limitHit);
    ASSERT_EQ(mkfifo(files.limitHit.c_str(), 0600), 0);
    // Returning here without hanging shows the FIFO was turned away. check() is then tried with
    // the limits file replaced by a FIFO.
    EXPECT_EQ(readLimitResetTime(files.limitHit, time.clock()), std::nullopt) << "FIFO";
    fs::remove(files.limits);
    ASSERT_EQ(mkfifo(files.limits.c_str(), 0600), 0);
    EXPECT_EQ(check(), "");
}

TEST_F(LimitsTest, DeeplyNestedJsonIsRejectedWithoutHarm) {
    // Thirty thousand nested arrays must give no announcement, and check must return normally.
    write(files.limits, std::string(30000, '[') + std::string(30000, ']'));
    EXPECT_EQ(check(), "");
}

}  // namespace
}  // namespace zibble
