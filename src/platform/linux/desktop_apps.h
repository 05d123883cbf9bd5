#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/linux/window_app_matching.h"

typedef struct _GAppInfoMonitor GAppInfoMonitor;

namespace zibble {

// The installed applications, through GIO's desktop-file index (XDG_DATA_HOME and XDG_DATA_DIRS). Apps are
// only ever found by desktop-file id or by a desktop file GIO accepts, and launched by GIO itself: no shell
// ever sees an id or a path. Runs on the main thread.
class DesktopApps {
  public:
    DesktopApps();
    ~DesktopApps();
    DesktopApps(const DesktopApps&) = delete;
    DesktopApps& operator=(const DesktopApps&) = delete;

    // Every installed app with its StartupWMClass; kept until GIO reports that the installed set changed.
    const std::vector<DesktopEntry>& installed();
    // The entry of the installed app with that id (with or without ".desktop"); none when not installed.
    std::optional<DesktopEntry> find(const AppId& app);
    // The path of the app's desktop file; none when not installed.
    std::optional<std::string> fileOf(const AppId& app);
    // The app's display name from its desktop file; none when not installed.
    std::optional<std::string> nameOf(const AppId& app);
    // The id of the app a desktop file describes (its id in the applications folders, else its file name
    // without ".desktop"); none when the file is not a launchable desktop file.
    std::optional<AppId> idOfFile(const std::string& desktopFile);
    // Starts the app of a desktop file without waiting for it; false when it could not be started.
    bool launch(const std::string& desktopFile);

  private:
    static void onChanged(GAppInfoMonitor*, void* self);

    GAppInfoMonitor* monitor_ = nullptr;
    unsigned long changedHandler_ = 0;
    std::optional<std::vector<DesktopEntry>> installed_;
};

}  // namespace zibble
