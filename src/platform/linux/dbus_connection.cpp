#include "platform/linux/dbus_connection.h"

namespace zibble {

BusConnection connectToBus(GBusType type, std::string* error) {
    GError* failure = nullptr;
    GDBusConnection* connection = g_bus_get_sync(type, nullptr, &failure);
    if (!connection) {
        if (error) *error = failure ? failure->message : "unknown error";
        g_clear_error(&failure);
        return nullptr;
    }
    // GLib's default is to exit the process when the bus closes; a missing bus must read as nothing instead.
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    return BusConnection(connection);
}

}  // namespace zibble
