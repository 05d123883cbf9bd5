/*
 * Matches X windows to installed desktop applications by the two WM_CLASS strings.
 * windowClassFromProperty() splits the raw property, appIdForWindow() and windowBelongsToApp()
 * compare the strings with StartupWMClass exactly and with the app id ignoring ASCII case, and
 * normalizedAppId() cleans ids taken from settings. newlyPresentApps() compares two scans to find
 * apps that appeared.
 */
#include "platform/linux/window_app_matching.h"

#include <algorithm>

namespace zibble {
namespace {

constexpr std::string_view desktopSuffix = ".desktop";

char asciiLower(char c) {
    // Only A–Z are folded, so comparison does not depend on the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool startupClassMatches(const std::optional<std::string>& startupWMClass, std::string_view name) {
    // Empty on either side never matches, so a window with an empty class does not match an entry
    // whose StartupWMClass is empty.
    return startupWMClass && !startupWMClass->empty() && !name.empty() && *startupWMClass == name;
}

bool idMatches(const AppId& id, std::string_view name) {
    return !name.empty() && equalIgnoringCase(id, name);
}

}  // namespace

WindowClass windowClassFromProperty(std::string_view bytes) {
    WindowClass result;
    // For "xterm\0XTerm\0" the instance is "xterm" and the class "XTerm"; for "xterm" with no zero
    // byte the class stays empty.
    const std::size_t firstEnd = bytes.find('\0');
    result.instance = std::string(bytes.substr(0, firstEnd));
    if (firstEnd == std::string_view::npos) return result;
    const std::string_view rest = bytes.substr(firstEnd + 1);
    result.className = std::string(rest.substr(0, rest.find('\0')));
    return result;
}

std::optional<AppId> normalizedAppId(std::string_view id) {
    // "org.example.Foo.desktop" becomes "org.example.Foo"; ".desktop" alone is not stripped, but
    // is rejected below as starting with a dot.
    if (id.size() > desktopSuffix.size() && id.ends_with(desktopSuffix))
        id.remove_suffix(desktopSuffix.size());
    if (id.empty() || id.front() == '.' || id == desktopSuffix) return std::nullopt;
    if (id.find('/') != std::string_view::npos || id.find('\0') != std::string_view::npos)
        return std::nullopt;
    return AppId(id);
}

bool windowBelongsToApp(const WindowClass& window, const DesktopEntry& app) {
    return startupClassMatches(app.startupWMClass, window.className) ||
           startupClassMatches(app.startupWMClass, window.instance) || idMatches(app.id, window.className) ||
           idMatches(app.id, window.instance);
}

std::optional<AppId> appIdForWindow(const WindowClass& window, std::span<const DesktopEntry> installed) {
    // Every StartupWMClass match across all entries is tried before any id match, so an exact
    // StartupWMClass beats a case-insensitive id match.
    if (window.empty()) return std::nullopt;
    for (const std::string* name : {&window.className, &window.instance})
        for (const DesktopEntry& entry : installed)
            if (startupClassMatches(entry.startupWMClass, *name)) return entry.id;
    for (const std::string* name : {&window.className, &window.instance})
        for (const DesktopEntry& entry : installed)
            if (idMatches(entry.id, *name)) return entry.id;
    // An unmatched window is named by its own class, else its instance, so two windows of one
    // unknown program still compare equal.
    return window.className.empty() ? window.instance : window.className;
}

std::vector<AppId> newlyPresentApps(std::span<const AppId> before, std::span<const AppId> now) {
    std::vector<AppId> fresh;
    // With before {A} and now {A, B, B}, the result is {B}: A was already present and the second B
    // is a duplicate.
    for (const AppId& app : now) {
        if (std::find(before.begin(), before.end(), app) != before.end()) continue;
        if (std::find(fresh.begin(), fresh.end(), app) != fresh.end()) continue;
        fresh.push_back(app);
    }
    return fresh;
}

}  // namespace zibble
