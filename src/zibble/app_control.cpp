/*
 * Puts the Zibble Bot app away or brings it up, finding it afresh on each call by the
 * zibbleAppBundleID setting through the workspace and accessibility seams. Putting away prefers
 * minimizing one window through accessibility and falls back to hiding the first running process.
 * Bringing up unhides the process, restores one minimized window when access is already granted,
 * and then opens the app from its installed location. Each path logs what it did.
 */
#include "zibble/app_control.h"

#include <string>
#include <vector>

#include "hosting/assistant_app.h"
#include "hosting/log.h"
#include "hosting/settings.h"

namespace zibble {

bool ZibbleAppControl::appIsFrontmost() {
    return isAppFrontmost(workspace_, settings().zibbleAppBundleID);
}

AXElement ZibbleAppControl::appElement() {
    return assistantAppElement(workspace_, accessibility_, settings().zibbleAppBundleID);
}

std::optional<AXValue> ZibbleAppControl::axAttribute(const AXElement& element, std::string_view name) {
    if (!element) return std::nullopt;
    return accessibility_.attribute(element, name);
}

void ZibbleAppControl::putAppAway() {
    // This is the only check here that passes AccessPrompt::yes; bringAppUp passes no.
    if (accessibility_.trusted(AccessPrompt::yes)) {
        if (const AXElement app = appElement()) {
            std::optional<AXElement> window = axValueAs<AXElement>(axAttribute(app, "AXFocusedWindow"));
            // A null element counts as missing, so a focused window that resolves to null also
            // falls back to the main window.
            if (!window || !*window) window = axValueAs<AXElement>(axAttribute(app, "AXMainWindow"));
            if (window && *window) {
                accessibility_.setAttribute(*window, "AXMinimized", true);
                writeLog("minimized Zibble Bot");
                return;
            }
        }
    }
    // Reached whenever no window was minimized. With no running instance nothing is hidden, but
    // the line is still logged.
    if (const std::optional<ProcessId> pid = firstRunningInstance(workspace_, settings().zibbleAppBundleID))
        workspace_.hide(*pid);
    writeLog("hid Zibble Bot (no Accessibility access)");
}

void ZibbleAppControl::bringAppUp() {
    if (const std::optional<ProcessId> pid = firstRunningInstance(workspace_, settings().zibbleAppBundleID))
        workspace_.unhide(*pid);
    if (accessibility_.trusted(AccessPrompt::no)) {
        if (const AXElement app = appElement()) {
            const auto windows = axValueAs<std::vector<AXElement>>(axAttribute(app, "AXWindows"));
            // Only the first minimized window, in the order AXWindows lists them, is restored and
            // raised. A window whose AXMinimized cannot be read counts as not minimized.
            for (const AXElement& window : windows.value_or(std::vector<AXElement>{})) {
                if (axValueAs<bool>(axAttribute(window, "AXMinimized")).value_or(false)) {
                    accessibility_.setAttribute(window, "AXMinimized", false);
                    accessibility_.performAction(window, "AXRaise");
                    break;
                }
            }
        }
    }
    // The unhide and restore above stay in effect even when the app's location is not found and
    // nothing is opened.
    const std::optional<std::string> location = workspace_.applicationLocation(settings().zibbleAppBundleID);
    if (!location) {
        writeLog("Zibble Bot app not found");
        return;
    }
    workspace_.open(*location);
    writeLog("opened Zibble Bot");
}

}  // namespace zibble
