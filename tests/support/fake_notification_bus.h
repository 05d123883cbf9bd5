#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/notification_bus.h"

namespace zibble {

// An in-process bus: post calls, synchronously and in registration order, every callback registered for
// exactly that name.
class FakeNotificationBus : public NotificationBus {
  public:
    struct Registration {
        std::string name;
        Callback callback;
    };

    void registerName(const std::string& name, Callback callback) override {
        registrations.push_back({name, std::move(callback)});
    }

    void post(const std::string& name) {
        // Callbacks may register more names; only those present at the post are called.
        const std::size_t count = registrations.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (registrations[i].name == name) registrations[i].callback(name);
        }
    }

    // Calls every callback registered for `registered` with `delivered` instead: the misbehaving deliveries a
    // real bus must not make (no name, or another name).
    void deliverRaw(const std::string& registered, const std::optional<std::string>& delivered) {
        const std::size_t count = registrations.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (registrations[i].name == registered) registrations[i].callback(delivered);
        }
    }

    // The registered names, in registration order.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& registration : registrations)
            result.push_back(registration.name);
        return result;
    }

    std::vector<Registration> registrations;
};

}  // namespace zibble
