#pragma once

#include <optional>
#include <string_view>

#include "platform/accessibility.h"
#include "platform/workspace.h"

namespace zibble {

// Puts the Zibble Bot app (the app id of the zibbleAppBundleID setting) away or brings it up. With
// accessibility access it works on the app's windows; without it, it hides or shows the whole app. Keeps
// no state: every call looks the app, its element and its windows up afresh.
class ZibbleAppControl {
  public:
    ZibbleAppControl(Workspace& workspace, Accessibility& accessibility)
        : workspace_(workspace), accessibility_(accessibility) {}

    // Whether the app is frontmost now (exact id equality), which makes a tap put it away.
    bool appIsFrontmost();
    // Minimizes the app's focused (else main) window; without access, or without such a window, hides the
    // app. Logs which of the two happened.
    void putAppAway();
    // Unhides the app, restores and raises its first minimized window (with access), then opens it with
    // activation; logs "Zibble Bot app not found" instead of opening when it is not installed.
    void bringAppUp();
    // The accessibility element of the first running instance of the app, made manually accessible; null
    // when the app is not running.
    AXElement appElement();
    // The attribute's value; none when it is missing or cannot be read.
    std::optional<AXValue> axAttribute(const AXElement& element, std::string_view name);

  private:
    Workspace& workspace_;
    Accessibility& accessibility_;
};

}  // namespace zibble
