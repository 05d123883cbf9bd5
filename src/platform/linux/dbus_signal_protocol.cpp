/*
 * Checks and sends named Post signals on a D-Bus connection, and reads the name back out of a
 * received one. Every sending path runs signalNameProblem before it touches the bus. Every failure
 * leaves its reason in the optional error string through fail or failWith.
 */
#include "platform/linux/dbus_signal_protocol.h"

namespace zibble {
namespace {

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Takes ownership of the GError and frees it after copying its message; a null error reports
// "unknown error".
bool failWith(std::string* error, GError* failure) {
    const bool result = fail(error, failure ? failure->message : "unknown error");
    g_clear_error(&failure);
    return result;
}

}  // namespace

std::optional<std::string> postedName(GVariant* parameters) {
    // The type check comes first because "(&s)" borrows the string from parameters, which is then
    // copied before returning.
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(s)"))) return std::nullopt;
    const gchar* name = nullptr;
    g_variant_get(parameters, "(&s)", &name);
    return std::string(name);
}

std::string signalNameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > longestSignalName) {
        // For a 300-byte name this reads "the name is 300 bytes long; at most 255 are allowed".
        return "the name is " + std::to_string(name.size()) + " bytes long; at most " +
               std::to_string(longestSignalName) + " are allowed";
    }
    if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) {
        return "the name is not valid UTF-8";
    }
    return {};
}

bool emitSignal(GDBusConnection* connection, const std::string& name, std::string* error) {
    if (const std::string problem = signalNameProblem(name); !problem.empty()) return fail(error, problem);
    if (!connection) return fail(error, "no bus connection");
    GError* failure = nullptr;
    if (!g_dbus_connection_emit_signal(connection, nullptr, signalObjectPath, signalInterface, signalMember,
                                       g_variant_new("(s)", name.c_str()), &failure)) {
        return failWith(error, failure);
    }
    return true;
}

bool flushBus(GDBusConnection* connection, std::string* error) {
    if (!connection) return fail(error, "no bus connection");
    GError* failure = nullptr;
    if (!g_dbus_connection_flush_sync(connection, nullptr, &failure)) return failWith(error, failure);
    return true;
}

bool postSignal(GDBusConnection* connection, const std::string& name, std::string* error) {
    // Flushes only after a successful emit; both steps write into the same error slot.
    return emitSignal(connection, name, error) && flushBus(connection, error);
}

}  // namespace zibble
