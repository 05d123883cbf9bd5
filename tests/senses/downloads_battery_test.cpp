/*
 * Tests two download checks, the battery percent and the redness step. The download checks are the
 * suffix rule for one file name and the folder-plus-installer test behind isDownloading. The
 * percent is picked from a list of power sources, and the redness is derived from that percent.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fake_power.h"
#include "senses/battery.h"
#include "senses/downloads.h"

namespace zibble {
namespace {

class FakeInstallers : public InstallerActivity {
  public:
    bool installerRunning() override { return running; }
    bool running = false;
};

TEST(Downloads, NamesWithADownloadEndingCount) {
    // Matching is case-sensitive and anchored at the very end. A bare ".part" counts, while
    // "report.PART", "report.part.txt", "part" and a trailing space do not.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"report.pdf.crdownload", true}, {"film.mkv.part", true}, {"disk.iso.partial", true},
        {"page.download", true},         {".part", true},         {"report.PART", false},
        {"report.part.txt", false},      {"part", false},         {"notes.partial ", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(isDownloadInProgress(name), expected) << name;
}

class DownloadsFolderTest : public ::testing::Test {
  protected:
    DownloadsFolderTest() {
        // The process id keeps parallel runs apart, and remove_all first clears anything left by
        // an earlier run.
        folder = std::filesystem::temp_directory_path() / ("downloads_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~DownloadsFolderTest() override { std::filesystem::remove_all(folder); }
    void touch(const std::string& name) { std::ofstream(folder / name) << "x"; }

    std::filesystem::path folder;
    FakeInstallers installers;
};

TEST_F(DownloadsFolderTest, OnlyTheNamesDirectlyInTheFolderAreLookedAt) {
    touch("report.PART");
    touch("done.pdf");
    std::filesystem::create_directories(folder / "sub");
    std::ofstream(folder / "sub" / "inner.part") << "x";
    // Only names directly in the folder are checked, so inner.part under sub is not seen, and
    // report.PART fails the case-sensitive suffix.
    EXPECT_FALSE(isDownloading(installers, folder));

    std::filesystem::create_directories(folder / "x.part");
    EXPECT_TRUE(isDownloading(installers, folder)) << "a folder's name counts too";
}

TEST_F(DownloadsFolderTest, AnInstallerCountsEvenWithoutDownloadsOrAFolder) {
    // A folder that does not exist reads as no download, not as an error.
    EXPECT_FALSE(isDownloading(installers, folder / "missing"));
    installers.running = true;
    EXPECT_TRUE(isDownloading(installers, folder));
    EXPECT_TRUE(isDownloading(installers, folder / "missing"));
}

struct BatteryCase {
    const char* what;
    std::vector<PowerSource> sources;
    std::optional<int> expected;
};

TEST(BatteryPercent, FromTheFirstSourceWithBothCapacities) {
    // Multiplying this current by 100 would pass INT64_MAX, so this source must be passed over for
    // the next one.
    const std::int64_t huge = INT64_MAX / 50;
    // Traces: 4999 of 5000 is 99.98, truncated to 99. 42,000,000 of 56,000,000 is 75. Sources with
    // no current, or a maximum of 0 or below, are skipped, but a lone source with no maximum gives
    // no reading. 105 of 100 stays 105, unclamped.
    const std::vector<BatteryCase> cases = {
        {"no sources", {}, std::nullopt},
        {"rounded down", {{4999, 5000}}, 99},
        {"micro-units", {{42'000'000, 56'000'000}}, 75},
        {"low", {{10, 100}}, 10},
        {"a maximum of 0 is skipped", {{50, 0}, {30, 60}}, 50},
        {"a negative maximum is skipped", {{50, -1}, {30, 60}}, 50},
        {"no current capacity", {{std::nullopt, 100}, {7, 10}}, 70},
        {"no maximum", {{40, std::nullopt}}, std::nullopt},
        {"a description that could not be read", {{}, {1, 4}}, 25},
        {"a current too large to scale", {{huge, huge}, {1, 2}}, 50},
        {"a charge above the maximum", {{105, 100}}, 105},
    };
    for (const BatteryCase& c : cases) {
        FakePower power;
        power.sources = c.sources;
        EXPECT_EQ(batteryPercent(power), c.expected) << c.what;
    }
}

TEST(RednessForBattery, StepsEveryFivePointsBelowTwenty) {
    // Above 20 gives 0, 16 to 20 gives 1, 11 to 15 gives 2, and 10 or less gives 3, including
    // negatives and INT_MIN.
    const std::vector<std::pair<int, int>> cases = {
        {100, 0}, {21, 0}, {20, 1}, {16, 1}, {15, 2}, {11, 2}, {10, 3}, {0, 3}, {-5, 3}, {INT_MIN, 3},
    };
    for (const auto& [percent, redness] : cases)
        EXPECT_EQ(rednessForBattery(percent), redness) << percent << " %";
}

}  // namespace
}  // namespace zibble
