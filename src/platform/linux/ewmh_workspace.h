#pragma once

#include "platform/linux/desktop_apps.h"
#include "platform/linux/ewmh_windows.h"
#include "platform/workspace.h"

namespace zibble {

// The workspace of an EWMH desktop: an app is a desktop-file id; its running instances are the processes
// (_NET_WM_PID) of the managed windows that belong to it (StartupWMClass or WM_CLASS); hiding iconifies
// those windows. An app's location is its desktop file. Opening an app that has windows activates its
// topmost one; otherwise GIO launches it from its desktop file.
class EwmhWorkspace final : public Workspace {
  public:
    // Both are borrowed and outlive this object.
    EwmhWorkspace(EwmhWindows& windows, DesktopApps& apps) : windows_(windows), apps_(apps) {}

    std::optional<AppId> frontmostAppId() override;
    std::vector<ProcessId> runningApplications(const AppId& app) override;
    void hide(ProcessId pid) override;
    void unhide(ProcessId pid) override;
    // The desktop file's name of the app the process's windows belong to, else their window class.
    std::optional<std::string> applicationName(ProcessId pid) override;
    std::optional<std::string> applicationLocation(const AppId& app) override;
    void open(const std::string& location) override;

  private:
    std::vector<xcb_window_t> windowsOf(ProcessId pid);
    std::optional<AppId> appOf(xcb_window_t window);

    EwmhWindows& windows_;
    DesktopApps& apps_;
};

}  // namespace zibble
