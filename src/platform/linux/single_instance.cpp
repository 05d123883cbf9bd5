/*
 * Claims the companion's session-bus name with one blocking RequestName call and maps the bus's
 * numeric answer onto the three claim outcomes.
 */
#include "platform/linux/single_instance.h"

namespace zibble {

namespace {

// RequestName's flag and answers, as the D-Bus protocol defines them.
constexpr guint32 doNotQueue = 4;
constexpr guint32 primaryOwner = 1;
// Already owning the name counts as first, so a repeated claim by the same process still succeeds.
constexpr guint32 alreadyOwner = 4;

}  // namespace

InstanceClaim claimSingleInstance(GDBusConnection* session, const char* name) {
    if (!session) return InstanceClaim::unknown;
    GError* error = nullptr;
    // Waits at most 5000 ms; a timeout or any bus error ends as unknown.
    GVariant* reply = g_dbus_connection_call_sync(
        session, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name, doNotQueue), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        &error);
    if (!reply) {
        g_clear_error(&error);
        return InstanceClaim::unknown;
    }
    guint32 answer = 0;
    g_variant_get(reply, "(u)", &answer);
    g_variant_unref(reply);
    if (answer == primaryOwner || answer == alreadyOwner) return InstanceClaim::first;
    return InstanceClaim::alreadyRunning;
}

}  // namespace zibble
