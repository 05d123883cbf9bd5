/*
 * Answers three lookups about an app known only by its id, through the workspace and accessibility
 * services; the element lookup goes through firstRunningInstance, so both choose the same process.
 */
#include "hosting/assistant_app.h"

#include <vector>

namespace zibble {

std::optional<ProcessId> firstRunningInstance(Workspace& workspace, const AppId& app) {
    const std::vector<ProcessId> running = workspace.runningApplications(app);
    if (running.empty()) return std::nullopt;
    // With several instances running, only the first one in the workspace's list counts.
    return running.front();
}

bool isAppFrontmost(Workspace& workspace, const AppId& app) {
    const std::optional<AppId> frontmost = workspace.frontmostAppId();
    return frontmost && *frontmost == app;
}

AXElement assistantAppElement(Workspace& workspace, Accessibility& accessibility, const AppId& app) {
    const std::optional<ProcessId> pid = firstRunningInstance(workspace, app);
    if (!pid) return nullptr;
    AXElement element = accessibility.applicationElement(*pid);
    if (!element) return nullptr;
    accessibility.setAttribute(element, "AXManualAccessibility", true);
    return element;
}

}  // namespace zibble
