/*
 * Tests DesktopApps against the fixture folder: lookups by id with or without the .desktop suffix,
 * the dashed id of a file in a subfolder, ids that name no launchable file reading as none, the
 * installed list with window classes, and idOfFile and launch accepting only absolute paths to
 * launchable desktop files.
 */
#include "platform/linux/desktop_apps.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "desktop_apps_fixture.h"

namespace zibble {
namespace {

TEST(DesktopApps, FindsInstalledAppsByIdWithOrWithoutSuffix) {
    DesktopApps apps;
    const std::string notesFile = (fixtureApplications() / "org.example.Notes.desktop").string();
    for (const char* id : {"org.example.Notes", "org.example.Notes.desktop"}) {
        EXPECT_EQ(apps.fileOf(id), notesFile) << id;
        EXPECT_EQ(apps.nameOf(id), "Notes") << id;
        const auto entry = apps.find(id);
        ASSERT_TRUE(entry) << id;
        EXPECT_EQ(entry->id, "org.example.Notes");
        EXPECT_EQ(entry->startupWMClass, "notes-window");
    }
    // A file in a subfolder has a dashed id.
    EXPECT_EQ(apps.fileOf("kde-legacy"), (fixtureApplications() / "kde" / "legacy.desktop").string());
    EXPECT_EQ(apps.nameOf("org.example.Plain"), "Plain Editor");
    EXPECT_EQ(apps.find("org.example.Plain")->startupWMClass, std::nullopt);
}

TEST(DesktopApps, AppsNotInstalledOrIdsThatNameNoDesktopFileReadAsNone) {
    DesktopApps apps;
    // The ids cover a missing app, a Hidden file, an empty id, a path that climbs out of the
    // folder and shell syntax; each must read as none everywhere, never as a file or a command.
    for (const char* id : {"org.example.Missing", "broken", "", "../applications/org.example.Notes",
                           "; touch /tmp/zibble-should-not-exist"}) {
        EXPECT_EQ(apps.fileOf(id), std::nullopt) << id;
        EXPECT_EQ(apps.nameOf(id), std::nullopt) << id;
        EXPECT_EQ(apps.find(id), std::nullopt) << id;
    }
}

TEST(DesktopApps, ListsTheInstalledAppsWithTheirWindowClasses) {
    DesktopApps apps;
    const std::vector<DesktopEntry>& installed = apps.installed();
    // Matches on both the id and the StartupWMClass, so a listed app with the wrong class still
    // counts as absent.
    const auto has = [&](const AppId& id, std::optional<std::string> startupClass) {
        return std::any_of(installed.begin(), installed.end(), [&](const DesktopEntry& e) {
            return e.id == id && e.startupWMClass == startupClass;
        });
    };
    EXPECT_TRUE(has("org.example.Notes", "notes-window"));
    EXPECT_TRUE(has("org.example.Plain", std::nullopt));
    EXPECT_TRUE(has("kde-legacy", std::nullopt));
    // broken has no StartupWMClass, so nullopt is the only class it could be listed with; false
    // here means it is not listed at all.
    EXPECT_FALSE(has("broken", std::nullopt));
}

TEST(DesktopApps, NamesTheAppOfADesktopFile) {
    DesktopApps apps;
    EXPECT_EQ(apps.idOfFile((fixtureApplications() / "kde" / "legacy.desktop").string()), "kde-legacy");
    EXPECT_EQ(apps.idOfFile((fixtureApplications() / "org.example.Notes.desktop").string()),
              "org.example.Notes");
    // Only absolute paths to launchable desktop files.
    for (const std::string& bad :
         {std::string("org.example.Notes.desktop"), (fixtureApplications() / "broken.desktop").string(),
          (fixtureApplications() / "missing.desktop").string(), std::string("/etc/passwd")}) {
        EXPECT_EQ(apps.idOfFile(bad), std::nullopt) << bad;
        EXPECT_FALSE(apps.launch(bad)) << bad;
    }
}

}  // namespace
}  // namespace zibble
