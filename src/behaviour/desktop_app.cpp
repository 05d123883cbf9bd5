/*
 * Finds the desktop app by the mornixAppBundleID setting afresh on every call, then either raises
 * it (unhide, restore one minimized window, open it) or puts it away (minimize a window, else hide
 * the process). Window work goes through the accessibility interface, and whole-app work goes
 * through the workspace.
 */
#include "behaviour/desktop_app.h"

#include <optional>
#include <string>
#include <vector>

#include "hosting/assistant_app.h"
#include "hosting/log.h"
#include "hosting/settings.h"

namespace zibble {

bool MornixDesktopApp::isDesktopAppFrontmost() {
    return isAppFrontmost(workspace_, settings().mornixAppBundleID);
}

AXElement MornixDesktopApp::desktopAppElement() {
    return assistantAppElement(workspace_, accessibility_, settings().mornixAppBundleID);
}

void MornixDesktopApp::bringDesktopAppForward() {
    if (const std::optional<ProcessId> pid = firstRunningInstance(workspace_, settings().mornixAppBundleID))
        workspace_.unhide(*pid);
    // Passes AccessPrompt::no, unlike putDesktopAppAway, which passes AccessPrompt::yes.
    if (accessibility_.trusted(AccessPrompt::no)) {
        if (const AXElement app = desktopAppElement()) {
            const auto windows =
                axValueAs<std::vector<AXElement>>(accessibility_.attribute(app, "AXWindows"));
            // A missing or unreadable window list counts as empty; the break means at most one
            // minimized window is restored and raised.
            for (const AXElement& window : windows.value_or(std::vector<AXElement>{})) {
                if (axValueAs<bool>(accessibility_.attribute(window, "AXMinimized")).value_or(false)) {
                    accessibility_.setAttribute(window, "AXMinimized", false);
                    accessibility_.performAction(window, "AXRaise");
                    break;
                }
            }
        }
    }
    // Runs whether or not a window was restored; when no location is found, nothing is opened and
    // nothing is reported.
    const std::optional<std::string> location = workspace_.applicationLocation(settings().mornixAppBundleID);
    if (location) workspace_.open(*location);
}

void MornixDesktopApp::putDesktopAppAway() {
    if (accessibility_.trusted(AccessPrompt::yes)) {
        if (const AXElement app = desktopAppElement()) {
            std::optional<AXElement> window =
                axValueAs<AXElement>(accessibility_.attribute(app, "AXFocusedWindow"));
            // A missing attribute or a null element for the focused window falls back to the main
            // window.
            if (!window || !*window)
                window = axValueAs<AXElement>(accessibility_.attribute(app, "AXMainWindow"));
            if (window && *window) {
                accessibility_.setAttribute(*window, "AXMinimized", true);
                writeMornixLog("minimized Mornix");
                // Returning here means the hide below runs only when access is missing or neither
                // window was found.
                return;
            }
        }
    }
    // When no instance runs, nothing is hidden, but the log line is still written.
    if (const std::optional<ProcessId> pid = firstRunningInstance(workspace_, settings().mornixAppBundleID))
        workspace_.hide(*pid);
    writeMornixLog("hid Mornix (no Accessibility access)");
}

}  // namespace zibble
