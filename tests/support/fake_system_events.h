/*
 * Lets a test play the system's events: observe and observeAppLaunched store handlers, and the
 * test's fire or launch calls them at once, synchronously, in the order they were added. Event
 * handlers are kept in a separate list for each event and launch handlers in one list; the count
 * methods let a test check what was registered.
 */
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/system_events.h"

namespace zibble {

// System events on command: fire and launch call the observers at once, in the order they were added.
class FakeSystemEvents : public SystemEvents {
  public:
    void observe(SystemEvent event, std::function<void()> handler) override {
        observers_[event].push_back(std::move(handler));
    }
    void observeAppLaunched(std::function<void(const AppId& app)> handler) override {
        launchObservers_.push_back(std::move(handler));
    }

    void fire(SystemEvent event) {
        const auto found = observers_.find(event);
        if (found == observers_.end()) return;
        // Copied before the loop so that a handler adding an observer for the same event cannot
        // disturb the iteration; the new handler runs only on a later fire.
        const auto handlers = found->second;  // a handler may add observers
        for (const auto& handler : handlers)
            handler();
    }
    void launch(const AppId& app) {
        // Copied for the same reason as in fire: a handler added during a launch waits for the
        // next launch.
        const auto handlers = launchObservers_;
        for (const auto& handler : handlers)
            handler(app);
    }

    std::size_t observerCount(SystemEvent event) const {
        const auto found = observers_.find(event);
        return found == observers_.end() ? 0 : found->second.size();
    }
    std::size_t launchObserverCount() const { return launchObservers_.size(); }

  private:
    std::map<SystemEvent, std::vector<std::function<void()>>> observers_;
    std::vector<std::function<void(const AppId&)>> launchObservers_;
};

}  // namespace zibble
