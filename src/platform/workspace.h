#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zibble {

// An application's id: on Linux a desktop-file id such as "org.example.App" (without ".desktop").
using AppId = std::string;
using ProcessId = std::int32_t;

// Other running applications: which is frontmost, finding, hiding, showing and opening them.
class Workspace {
  public:
    virtual ~Workspace() = default;
    // The id of the frontmost application; none when no application is frontmost or it has no id.
    virtual std::optional<AppId> frontmostAppId() = 0;
    // Process ids of the running instances of app, in a stable order; empty when none runs.
    virtual std::vector<ProcessId> runningApplications(const AppId& app) = 0;
    // Hides every window of the application (takes effect without an answer being read).
    virtual void hide(ProcessId pid) = 0;
    // Shows the application's hidden windows again.
    virtual void unhide(ProcessId pid) = 0;
    // The user-visible name of the application with that process id; none when it is not an application or
    // has no name.
    virtual std::optional<std::string> applicationName(ProcessId pid) = 0;
    // Where the installed application lives (on Linux its desktop file); none when it is not installed.
    virtual std::optional<std::string> applicationLocation(const AppId& app) = 0;
    // Launches the application at location if needed and brings it to the front; the outcome is not awaited.
    virtual void open(const std::string& location) = 0;
};

}  // namespace zibble
