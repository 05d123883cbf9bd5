#pragma once

#include <functional>
#include <string>

#include "platform/workspace.h"

namespace zibble {

enum class SystemEvent {
    screenLocked,
    screenUnlocked,
    didWake,         // the machine woke from sleep
    screensDidWake,  // the displays woke
};

// The system's lock, wake and launch notifications. Handlers run on the main thread and are never removed.
class SystemEvents {
  public:
    virtual ~SystemEvents() = default;
    // Calls handler every time `event` happens. A missing service simply never calls it.
    virtual void observe(SystemEvent event, std::function<void()> handler) = 0;
    // Calls handler with the app id of every application that starts while the program runs.
    virtual void observeAppLaunched(std::function<void(const AppId& app)> handler) = 0;
};

}  // namespace zibble
