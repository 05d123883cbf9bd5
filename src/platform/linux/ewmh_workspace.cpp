/*
 * Implements the workspace operations over EwmhWindows and DesktopApps. A window maps to an app by
 * its WM_CLASS against the installed entries, and to a process by _NET_WM_PID. Every call reads
 * the window list afresh.
 */
#include "platform/linux/ewmh_workspace.h"

#include <algorithm>

namespace zibble {

std::optional<AppId> EwmhWorkspace::appOf(xcb_window_t window) {
    return appIdForWindow(windows_.windowClass(window), apps_.installed());
}

std::vector<xcb_window_t> EwmhWorkspace::windowsOf(ProcessId pid) {
    std::vector<xcb_window_t> owned;
    // One property round trip per client; windows without a usable pid never match.
    for (const xcb_window_t window : windows_.clientWindows())
        if (windows_.processOf(window) == pid) owned.push_back(window);
    return owned;
}

std::optional<AppId> EwmhWorkspace::frontmostAppId() {
    const std::optional<xcb_window_t> active = windows_.activeWindow();
    if (!active) return std::nullopt;
    return appOf(*active);
}

std::vector<ProcessId> EwmhWorkspace::runningApplications(const AppId& app) {
    const std::optional<AppId> id = normalizedAppId(app);
    if (!id) return {};
    // An id that is not installed is still matched, with no StartupWMClass.
    const DesktopEntry entry = apps_.find(*id).value_or(DesktopEntry{*id, std::nullopt});
    std::vector<ProcessId> pids;
    for (const xcb_window_t window : windows_.clientWindows()) {
        if (!windowBelongsToApp(windows_.windowClass(window), entry)) continue;
        const std::optional<ProcessId> pid = windows_.processOf(window);
        // De-duplicated in first-seen order, since one process can own several windows.
        if (pid && std::find(pids.begin(), pids.end(), *pid) == pids.end()) pids.push_back(*pid);
    }
    return pids;
}

void EwmhWorkspace::hide(ProcessId pid) {
    // Only windows not yet minimized get a request, so hiding twice sends nothing more.
    for (const xcb_window_t window : windowsOf(pid))
        if (!windows_.isMinimized(window)) windows_.minimize(window);
}

void EwmhWorkspace::unhide(ProcessId pid) {
    for (const xcb_window_t window : windowsOf(pid))
        if (windows_.isMinimized(window)) windows_.restore(window);
}

std::optional<std::string> EwmhWorkspace::applicationName(ProcessId pid) {
    const std::vector<xcb_window_t> owned = windowsOf(pid);
    if (owned.empty()) return std::nullopt;
    // Named after the first of the process's windows; without a display name, the app id itself is
    // returned.
    const WindowClass windowClass = windows_.windowClass(owned.front());
    const std::optional<AppId> app = appIdForWindow(windowClass, apps_.installed());
    if (!app) return std::nullopt;
    if (std::optional<std::string> name = apps_.nameOf(*app)) return name;
    return *app;
}

std::optional<std::string> EwmhWorkspace::applicationLocation(const AppId& app) {
    return apps_.fileOf(app);
}

void EwmhWorkspace::open(const std::string& location) {
    // A location that is not a launchable desktop file does nothing.
    const std::optional<AppId> app = apps_.idOfFile(location);
    if (!app) return;
    // A running app is brought forward rather than started a second time.
    const DesktopEntry entry = apps_.find(*app).value_or(DesktopEntry{*app, std::nullopt});
    const std::vector<xcb_window_t> stacked = windows_.stackedWindows();
    // Walks from the top of the stack, so the topmost window of the app is the one activated.
    for (auto window = stacked.rbegin(); window != stacked.rend(); ++window) {
        if (windowBelongsToApp(windows_.windowClass(*window), entry)) {
            windows_.activate(*window);
            return;
        }
    }
    apps_.launch(location);
}

}  // namespace zibble
