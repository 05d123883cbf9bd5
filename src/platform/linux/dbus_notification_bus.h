#pragma once

#include <map>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "platform/notification_bus.h"

namespace zibble {

// Named signals from the session bus: Post(s) on the signal object and interface, from any process. Only a
// Post carrying exactly one string that equals a registered name is delivered; callbacks run on the main
// context of the thread that made the bus. A missing connection, or a bus that goes away, delivers nothing.
class DbusNotificationBus final : public NotificationBus {
  public:
    // connection may be null; the bus keeps its own reference.
    explicit DbusNotificationBus(GDBusConnection* connection);
    ~DbusNotificationBus() override;
    DbusNotificationBus(const DbusNotificationBus&) = delete;
    DbusNotificationBus& operator=(const DbusNotificationBus&) = delete;

    void registerName(const std::string& name, Callback callback) override;

    // Waits (at most a few seconds) until the bus daemon applies the subscription, so that a post made after
    // this returns is seen; false without a connection. For tools and tests; the companion does not wait.
    bool waitUntilListening();

  private:
    static void onSignal(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interface,
                         const gchar* member, GVariant* parameters, gpointer self);

    GDBusConnection* connection_ = nullptr;
    guint subscription_ = 0;
    std::map<std::string, std::vector<Callback>, std::less<>> callbacks_;
};

}  // namespace zibble
