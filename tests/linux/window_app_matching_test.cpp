/*
 * Exercises the pure helpers behind app matching: splitting WM_CLASS bytes into instance and
 * class, turning ids into desktop-file ids or refusing them, deciding whether a window belongs to
 * a desktop entry, choosing an app id for a window, and finding apps that appear between two
 * snapshots. Each test is table-driven and prints the failing row's input.
 */
#include "platform/linux/window_app_matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zibble {
namespace {

using namespace std::string_literals;

TEST(WindowClassProperty, ReadsInstanceThenClass) {
    struct Case {
        std::string bytes;
        WindowClass expected;
    };
    // WM_CLASS holds the instance then the class, each ended by a NUL; a missing final NUL or a
    // missing class still yields the parts present, and a leading NUL gives an empty instance.
    const Case cases[] = {
        {"navigator\0Firefox\0"s, {"navigator", "Firefox"}},
        {"navigator\0Firefox"s, {"navigator", "Firefox"}},  // no final NUL
        {"lonely"s, {"lonely", ""}},
        {"\0OnlyClass\0"s, {"", "OnlyClass"}},
        {""s, {"", ""}},
    };
    for (const Case& c : cases) {
        const WindowClass parsed = windowClassFromProperty(c.bytes);
        EXPECT_EQ(parsed.instance, c.expected.instance) << c.bytes;
        EXPECT_EQ(parsed.className, c.expected.className) << c.bytes;
    }
}

TEST(AppIds, NormalizedToDesktopFileIdsAndUnsafeOnesRefused) {
    struct Case {
        std::string id;
        std::optional<AppId> expected;
    };
    // Only one trailing .desktop is stripped, so app.desktop.desktop keeps one; ids that are empty
    // after stripping, start with a dot, or contain a slash or a NUL are refused.
    const Case cases[] = {
        {"org.example.App", "org.example.App"},
        {"org.example.App.desktop", "org.example.App"},
        {"kde-konsole", "kde-konsole"},
        {"app.desktop.desktop", "app.desktop"},
        {"", std::nullopt},
        {".desktop", std::nullopt},
        {".hidden", std::nullopt},
        {"../../bin/sh", std::nullopt},
        {"/usr/share/applications/x.desktop", std::nullopt},
        {"a/b", std::nullopt},
        {"nul\0inside"s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalizedAppId(c.id), c.expected) << c.id;
}

TEST(WindowsOfApps, StartupClassExactlyOrIdIgnoringCase) {
    const DesktopEntry notes{"org.example.Notes", "notes-window"};
    const DesktopEntry code{"code", std::nullopt};
    struct Case {
        WindowClass window;
        DesktopEntry app;
        bool belongs;
    };
    // StartupWMClass must equal the class or the instance exactly, while the entry id is compared
    // with the class ignoring case; empty strings never match.
    const Case cases[] = {
        {{"notes", "notes-window"}, notes, true},     // StartupWMClass is the class
        {{"notes-window", "Whatever"}, notes, true},  // ... or the instance
        {{"x", "Notes-Window"}, notes, false},        // StartupWMClass is exact
        {{"x", "org.example.notes"}, notes, true},    // the id, in another case
        {{"code", "Code"}, code, true},
        {{"vscode", "VSCode"}, code, false},
        {{"", ""}, code, false},
        {{"", ""}, DesktopEntry{"", ""}, false},  // empty never matches empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowBelongsToApp(c.window, c.app), c.belongs)
            << c.window.instance << "/" << c.window.className << " vs " << c.app.id;
}

TEST(WindowsOfApps, AppIdPrefersStartupClassThenClassThenFallsBackToTheClass) {
    // For a window of class Terminal, the StartupWMClass of org.example.Notes outranks the id
    // matches of org.example.Terminal and terminal.
    const std::vector<DesktopEntry> installed{
        {"org.example.Terminal", std::nullopt},
        {"terminal", std::nullopt},
        {"org.example.Notes", "Terminal"},  // claims windows of class Terminal
        {"navigator", std::nullopt},
        {"firefox", std::nullopt},
    };
    EXPECT_EQ(appIdForWindow({"x", "Terminal"}, installed), "org.example.Notes");
    // The class is tried before the instance.
    EXPECT_EQ(appIdForWindow({"navigator", "Firefox"}, installed), "firefox");
    EXPECT_EQ(appIdForWindow({"navigator", "Other"}, installed), "navigator");
    // Equal matches: the first installed entry wins.
    EXPECT_EQ(appIdForWindow({"x", "org.example.terminal"}, installed), "org.example.Terminal");
    // No installed app: the window is named by its class, else its instance.
    EXPECT_EQ(appIdForWindow({"inst", "Unknown"}, installed), "Unknown");
    EXPECT_EQ(appIdForWindow({"inst", ""}, installed), "inst");
    // With neither class nor instance there is nothing to name the window by.
    EXPECT_EQ(appIdForWindow({"", ""}, installed), std::nullopt);
}

TEST(Launches, AnAppIsNewWhenNoneOfItsWindowsWereThereBefore) {
    // now repeats b and c out of order; the result holds each new id once, in order of first
    // appearance, and leaves out anything already in before.
    const std::vector<AppId> before{"a", "b"};
    const std::vector<AppId> now{"b", "c", "a", "c", "d", "b"};
    EXPECT_EQ(newlyPresentApps(before, now), (std::vector<AppId>{"c", "d"}));
    EXPECT_EQ(newlyPresentApps(now, before), std::vector<AppId>{});
    EXPECT_EQ(newlyPresentApps({}, before), before);
}

}  // namespace
}  // namespace zibble
