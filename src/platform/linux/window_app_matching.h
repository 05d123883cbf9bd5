#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workspace.h"

namespace zibble {

// The two strings of a window's WM_CLASS property.
struct WindowClass {
    std::string instance;
    std::string className;
    bool empty() const { return instance.empty() && className.empty(); }
};

// Parses WM_CLASS: two NUL-terminated strings, instance first. A truncated or missing second string reads
// as empty.
WindowClass windowClassFromProperty(std::string_view bytes);

// An installed application as its desktop file describes it.
struct DesktopEntry {
    AppId id;                                   // without ".desktop"
    std::optional<std::string> startupWMClass;  // StartupWMClass, when set
};

// The desktop-file id an app id names: a trailing ".desktop" is dropped. None for ids that cannot name a
// desktop file (empty, with a slash or a NUL, or starting with a dot), so that a setting can never reach
// outside the applications folders.
std::optional<AppId> normalizedAppId(std::string_view id);

// Whether the window belongs to the app: its StartupWMClass equals the window's class or instance
// exactly, or the app id equals either of them ignoring ASCII case (how toolkits name windows by default).
bool windowBelongsToApp(const WindowClass& window, const DesktopEntry& app);

// The id of the installed app the window belongs to: a StartupWMClass match first (class before instance),
// then an id match (class before instance), the first entry winning each time. A window of no installed
// app is named by its class (else its instance), so that it still compares equal to itself; none only
// for a window without WM_CLASS.
std::optional<AppId> appIdForWindow(const WindowClass& window, std::span<const DesktopEntry> installed);

// The apps present in `now` that were absent from `before`, in the order of `now`, each once.
std::vector<AppId> newlyPresentApps(std::span<const AppId> before, std::span<const AppId> now);

}  // namespace zibble
