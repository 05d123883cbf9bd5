/*
 * Tests the Linux machine readers against a scratch folder that mimics a kernel file tree: battery
 * readings from a power-supply tree, package-manager detection from a process table, and the
 * path-marker list from a settings file. Each fixture test gets its own folder, fills it with one
 * directory per device or process, then points the reader at that folder. One test instead runs a
 * real child process and reads this machine's own process table.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/mornix_app_markers.h"
#include "platform/linux/proc_installer.h"
#include "platform/linux/sysfs_power.h"
#include "senses/battery.h"
#include "senses/media.h"

namespace zibble {
namespace {

namespace fs = std::filesystem;

// A scratch folder standing in for a kernel file tree.
class FakeTreeTest : public ::testing::Test {
  protected:
    FakeTreeTest() {
        // Joining the process id and the test name keeps concurrent test binaries and sibling
        // tests from sharing a folder.
        root = fs::temp_directory_path() / ("machine_services_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that crashed with the same process id and test
        // name.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~FakeTreeTest() override { fs::remove_all(root); }

    // Writes each attribute as the kernel does: the value and a newline.
    void supply(const std::string& name, const std::vector<std::pair<std::string, std::string>>& attributes) {
        // Each entry name becomes a directory, and each attribute becomes a file inside it, so one
        // call builds one device or process.
        fs::create_directories(root / name);
        for (const auto& [key, value] : attributes)
            std::ofstream(root / name / key) << value << "\n";
    }

    fs::path root;
};

using SysfsPowerTest = FakeTreeTest;

TEST_F(SysfsPowerTest, ListsTheMachinesBatteriesInNameOrder) {
    // A battery whose scope is Device is left out of the expected list, as are the Mains and UPS
    // entries below.
    supply("hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}});
    supply("BAT1", {{"type", "Battery"}, {"charge_now", "2500000"}, {"charge_full", "5000000"}});
    // BAT0 has both energy and charge readings, and the expected list holds the energy pair, so
    // energy wins.
    supply("BAT0", {{"type", "Battery"},
                    {"energy_now", "48000000"},
                    {"energy_full", "57000000"},
                    {"charge_now", "1"},
                    {"charge_full", "2"}});
    supply("AC", {{"type", "Mains"}, {"online", "1"}});
    supply("BAT2", {{"type", "Battery"}, {"capacity", "64"}});
    // A battery with no readings still appears in the list, with both values empty.
    supply("BAT3", {{"type", "Battery"}, {"status", "Unknown"}});
    // An unparsable number ("12x") empties the whole pair rather than just one value.
    supply("BAT4", {{"type", "Battery"}, {"energy_now", "12x"}, {"energy_full", "57000000"}});
    supply("UPS", {{"type", "UPS"}, {"capacity", "100"}});

    SysfsPower power(root);
    EXPECT_EQ(power.powerSources(), (std::vector<PowerSource>{{48000000, 57000000},
                                                              {2500000, 5000000},
                                                              {64, 100},
                                                              {std::nullopt, std::nullopt},
                                                              {std::nullopt, std::nullopt}}));
    // The first listed battery gives the percentage: 48000000 / 57000000 is about 84.2, hence 84.
    EXPECT_EQ(batteryPercent(power), 84);
}

TEST_F(SysfsPowerTest, AMachineWithoutBatteriesHasNoSources) {
    supply("AC", {{"type", "Mains"}});
    EXPECT_TRUE(SysfsPower(root).powerSources().empty());
    // A root that does not exist yields an empty list rather than an error.
    EXPECT_TRUE(SysfsPower(root / "missing").powerSources().empty());
}

TEST_F(SysfsPowerTest, AFullBatteryWithAZeroMaximumFallsThroughToTheNext) {
    // A zero maximum cannot be divided by, so BAT0 is passed over and BAT1's 4400000 / 4400000
    // gives 100.
    supply("BAT0", {{"type", "Battery"}, {"energy_now", "0"}, {"energy_full", "0"}});
    supply("BAT1", {{"type", "Battery"}, {"charge_now", "4400000"}, {"charge_full", "4400000"}});
    SysfsPower power(root);
    EXPECT_EQ(batteryPercent(power), 100);
}

using ProcInstallerTest = FakeTreeTest;

TEST_F(ProcInstallerTest, APackageManagerProcessCountsAsInstalling) {
    supply("1", {{"comm", "systemd"}});
    supply("812", {{"comm", "dpkg-query"}});  // only the exact names count
    supply("900", {{"comm", "bash"}});
    // The directory named self is not numeric, so it is not read as a process even though it holds
    // a package manager's name.
    supply("self", {{"comm", "apt"}});  // not a process id
    ProcInstallerActivity installers(root);
    EXPECT_FALSE(installers.installerRunning());

    for (std::string_view name : packageManagerNames) {
        // Each pass overwrites the same comm file, so only the current name is present when the
        // check runs.
        supply("4242", {{"comm", std::string(name)}});
        EXPECT_TRUE(installers.installerRunning()) << name;
    }
    EXPECT_FALSE(ProcInstallerActivity(root / "missing").installerRunning());
}

// A real process named like a package manager, in this machine's process table.
TEST_F(ProcInstallerTest, SeesARunningPackageManagerInTheProcessTable) {
    ProcInstallerActivity installers;
    // If a package manager is already running, the check is true from the start and the test could
    // not prove anything.
    if (installers.installerRunning()) GTEST_SKIP() << "a package manager is already running here";
    const fs::path program = root / "dpkg";
    // The kernel takes a process's comm from the executable's file name, so a copy of sleep named
    // dpkg shows up as dpkg.
    fs::copy_file("/bin/sleep", program);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(program.c_str(), "dpkg", "30", static_cast<char*>(nullptr));
        // Leaves at once if exec fails, so the child never returns into the test framework.
        _exit(127);
    }
    bool seen = false;
    // Polls for up to 100 × 20 ms, about 2 seconds, because the child appears under its new name
    // only after exec.
    for (int tries = 0; tries < 100 && !seen; ++tries) {  // until the child has exec'd
        seen = installers.installerRunning();
        if (!seen) usleep(20000);
    }
    kill(child, SIGTERM);
    // Reaping the child removes it from the process table, which the final expectation relies on.
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(installers.installerRunning());
}

TEST(MornixAppPathMarkers, TheUsersListOrTheBuiltInOne) {
    EXPECT_EQ(parseMornixAppPathMarkers(""), defaultMornixAppPathMarkers());
    EXPECT_EQ(parseMornixAppPathMarkers("[Defaults]\nScale=3\n"), defaultMornixAppPathMarkers());
    EXPECT_EQ(parseMornixAppPathMarkers("[Defaults]\nMornixAppPathMarkers=\n"),
              defaultMornixAppPathMarkers());
    // Semicolons separate markers, and the empty entry between two semicolons is dropped.
    EXPECT_EQ(parseMornixAppPathMarkers("[Defaults]\nMornixAppPathMarkers=/snap/mornix/;;/home/me/Mornix/\n"),
              (std::vector<std::string>{"/snap/mornix/", "/home/me/Mornix/"}));
    // Text that cannot be parsed as a key file falls back to the built-in list instead of failing.
    EXPECT_EQ(parseMornixAppPathMarkers("not a key file ["), defaultMornixAppPathMarkers());
    EXPECT_EQ(readMornixAppPathMarkers("/nonexistent/settings.ini"), defaultMornixAppPathMarkers());
}

}  // namespace
}  // namespace zibble
