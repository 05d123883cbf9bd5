#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zibble {

// The user-wide bus on which outside tools post named signals without payload.
class NotificationBus {
  public:
    // Called with the posted name (or none); may run on any thread.
    using Callback = std::function<void(std::optional<std::string> name)>;

    virtual ~NotificationBus() = default;
    // After this, every post of exactly `name` by any process calls callback with the name. Registrations are
    // kept for the life of the process; a name registered twice calls both callbacks.
    virtual void registerName(const std::string& name, Callback callback) = 0;
};

}  // namespace zibble
