#include "platform/linux/dbus_notification_bus.h"

#include <utility>

#include "platform/linux/dbus_signal_protocol.h"

namespace zibble {

DbusNotificationBus::DbusNotificationBus(GDBusConnection* connection)
    : connection_(connection ? G_DBUS_CONNECTION(g_object_ref(connection)) : nullptr) {
    if (!connection_) return;
    subscription_ = g_dbus_connection_signal_subscribe(connection_, nullptr, signalInterface, signalMember,
                                                       signalObjectPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                       &DbusNotificationBus::onSignal, this, nullptr);
}

DbusNotificationBus::~DbusNotificationBus() {
    if (!connection_) return;
    g_dbus_connection_signal_unsubscribe(connection_, subscription_);
    g_object_unref(connection_);
}

void DbusNotificationBus::registerName(const std::string& name, Callback callback) {
    callbacks_[name].push_back(std::move(callback));
}

bool DbusNotificationBus::waitUntilListening() {
    if (!connection_) return false;
    // The daemon handles one connection's messages in order: once it answers a call sent after the
    // subscription's AddMatch, the match is in force.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
        nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply) return false;
    g_variant_unref(reply);
    return true;
}

void DbusNotificationBus::onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                   GVariant* parameters, gpointer self) {
    auto* bus = static_cast<DbusNotificationBus*>(self);
    const std::optional<std::string> name = postedName(parameters);
    if (!name) return;
    // Any process may post any string: only a name equal to a registered one goes further.
    const auto found = bus->callbacks_.find(*name);
    if (found == bus->callbacks_.end()) return;
    const std::vector<Callback> callbacks = found->second;  // a callback may register more names
    for (const Callback& callback : callbacks)
        callback(*name);
}

}  // namespace zibble
