/*
 * Tests foldersFrom and createPrivateFolder. foldersFrom derives the app's folders from injected
 * sources: environment lookup, password-database home, executable path, file reader, and build and
 * install resource paths. sourcesWith builds the sources from a fixed map, so each case controls
 * exactly which variables exist; file reading and the executable are set per test.
 */
#include "util/folders.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "zibble/clip_fixture.h"

namespace zibble {
namespace {

namespace fs = std::filesystem;

// Any name missing from the map reads as unset, and passwordHome always answers, so a test can see
// when the home falls back to it.
FolderSources sourcesWith(std::map<std::string, std::string> environment) {
    FolderSources sources;
    sources.environment = [environment](const char* name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    };
    sources.passwordHome = [] { return std::optional<std::string>("/home/from-passwd"); };
    sources.buildResources = "/build/resources";
    sources.installDataFolder = "share";
    return sources;
}

TEST(Folders, FollowTheXdgDefaultsUnderHome) {
    // The trailing slash in HOME is expected to be dropped, and each XDG default is joined under
    // the trimmed home.
    const Folders f = foldersFrom(sourcesWith({{"HOME", "/home/ada/"}}));
    EXPECT_EQ(f.home, "/home/ada");
    EXPECT_EQ(f.logs, "/home/ada/.local/state/zibblebot-touchbar");
    EXPECT_EQ(f.config, "/home/ada/.config/zibblebot-touchbar");
    EXPECT_EQ(f.mornixAppData, "/home/ada/.config/Mornix");
    EXPECT_EQ(f.downloads, "/home/ada/Downloads");
    EXPECT_EQ(f.resources, "/build/resources");
}

TEST(Folders, TakeAbsoluteXdgVariablesAndIgnoreEmptyOrRelativeOnes) {
    const Folders set = foldersFrom(
        sourcesWith({{"HOME", "/home/ada"}, {"XDG_STATE_HOME", "/state"}, {"XDG_CONFIG_HOME", "/cfg"}}));
    EXPECT_EQ(set.logs, "/state/zibblebot-touchbar");
    EXPECT_EQ(set.config, "/cfg/zibblebot-touchbar");
    EXPECT_EQ(set.mornixAppData, "/cfg/Mornix");

    // A relative XDG_STATE_HOME and an empty XDG_CONFIG_HOME are both expected to fall back to the
    // defaults under HOME.
    const Folders ignored = foldersFrom(
        sourcesWith({{"HOME", "/home/ada"}, {"XDG_STATE_HOME", "relative"}, {"XDG_CONFIG_HOME", ""}}));
    EXPECT_EQ(ignored.logs, "/home/ada/.local/state/zibblebot-touchbar");
    EXPECT_EQ(ignored.mornixAppData, "/home/ada/.config/Mornix");

    // An empty HOME is treated like a missing one: both take the password-database home.
    EXPECT_EQ(foldersFrom(sourcesWith({{"HOME", ""}})).home, "/home/from-passwd");
    EXPECT_EQ(foldersFrom(sourcesWith({})).home, "/home/from-passwd");
}

TEST(Folders, ReadTheDownloadFolderFromUserDirs) {
    struct Case {
        const char* content;
        const char* expected;
    };
    // Each case pairs a user-dirs.dirs content with the expected downloads folder. $HOME expands
    // only as a whole name, so $HOMEWARD does not. Escaped quotes are unescaped and a trailing
    // slash is dropped. An unquoted value, an unusable value or an empty file falls back to
    // Downloads under home.
    const Case cases[] = {
        {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n", "/home/ada/Fetched"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOWNLOAD_DIR=\"/data/dl/\"\n", "/data/dl"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/My \\\"Stuff\\\"\"\n", "/home/ada/My \"Stuff\""},
        {"XDG_DOWNLOAD_DIR=relative\n", "/home/ada/Downloads"},
        {"XDG_DOWNLOAD_DIR=\"$HOMEWARD/x\"\n", "/home/ada/Downloads"},
        {"", "/home/ada/Downloads"},
    };
    for (const Case& c : cases) {
        FolderSources sources = sourcesWith({{"HOME", "/home/ada"}});
        std::string content = c.content;
        // Only the user-dirs path under the config folder gives content, so each case also checks
        // which file is read.
        sources.readFile = [content](const fs::path& path) -> std::optional<std::string> {
            if (path != "/home/ada/.config/user-dirs.dirs") return std::nullopt;
            return content;
        };
        EXPECT_EQ(foldersFrom(sources).downloads, c.expected) << c.content;
    }
}

TEST(Folders, ResourcesComeFromTheVariableThenTheInstallThenTheBuildTree) {
    testing::TemporaryFolder prefix;
    fs::create_directories(prefix.path() / "bin");
    FolderSources sources = sourcesWith({});
    sources.executable = prefix.path() / "bin" / "zibblebot-touchbar";
    // With no share folder beside bin, the build tree's resources are used.
    EXPECT_EQ(foldersFrom(sources).resources, "/build/resources");  // not installed

    fs::create_directories(prefix.path() / "share" / "zibblebot-touchbar");
    EXPECT_EQ(foldersFrom(sources).resources, prefix.path() / "share" / "zibblebot-touchbar");

    FolderSources overridden = sources;
    // ZIBBLEBOT_RESOURCES is expected to win over the install folder created above.
    overridden.environment = [](const char* name) -> std::optional<std::string> {
        if (std::string(name) == "ZIBBLEBOT_RESOURCES") return "/my/art";
        return std::nullopt;
    };
    EXPECT_EQ(foldersFrom(overridden).resources, "/my/art");
}

TEST(Folders, CreatePrivateFolderMakesMissingParentsPrivate) {
    testing::TemporaryFolder root;
    const fs::path logs = root.path() / "state" / "zibblebot-touchbar";
    ASSERT_TRUE(createPrivateFolder(logs));
    EXPECT_TRUE(fs::is_directory(logs));
    // Only the owner's read, write and execute bits may be set.
    EXPECT_EQ(fs::status(logs).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(createPrivateFolder(logs));  // already there

    testing::writeText(root.path() / "file", "x");
    // A regular file in place of the folder, or in place of one of its parents, makes creation
    // fail.
    EXPECT_FALSE(createPrivateFolder(root.path() / "file"));
    EXPECT_FALSE(createPrivateFolder(root.path() / "file" / "below"));
}

}  // namespace
}  // namespace zibble
