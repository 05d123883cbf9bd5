#pragma once

#include "platform/accessibility.h"
#include "platform/workspace.h"

namespace zibble {

// Puts the Mornix desktop app (the app id of the mornixAppBundleID setting) away or brings it forward. With
// accessibility access it works on the app's windows; without it, it hides or shows the whole app. Keeps no
// state: every call looks the app, its element and its windows up afresh.
class MornixDesktopApp {
  public:
    MornixDesktopApp(Workspace& workspace, Accessibility& accessibility)
        : workspace_(workspace), accessibility_(accessibility) {}

    // Whether the app is frontmost now (exact id equality).
    bool isDesktopAppFrontmost();
    // The accessibility element of the first running instance of the app, made manually accessible; null when
    // the app is not running.
    AXElement desktopAppElement();
    // Unhides the app, restores and raises its first minimized window (with access), then opens it with
    // activation, which launches it when it is not running. Silent, also when the app is not installed.
    void bringDesktopAppForward();
    // Minimizes the app's focused (else main) window; without access, or without such a window, hides the
    // app. Logs which of the two happened.
    void putDesktopAppAway();

  private:
    Workspace& workspace_;
    Accessibility& accessibility_;
};

}  // namespace zibble
