// Stands in for the desktop's lock and sleep services on private buses: owns org.freedesktop.ScreenSaver and
// org.gnome.ScreenSaver on the session bus and org.freedesktop.login1 on the bus that DBUS_SYSTEM_BUS_ADDRESS
// names, answers logind's session lookups, and emits their signals when a test calls
// com.zibblebottouchbar.Test.Emit(command) on /com/zibblebottouchbar/Test (at org.freedesktop.ScreenSaver).
// Commands that start with "spoof" send the same signals from connections that own no name. Every Emit
// returns only after the bus daemon has routed its signals. Prints "ready" once all names are owned.
#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The first path is what every login lookup returns and what session-lock and session-unlock use
// as the signal path. other-session-lock uses the second, which no lookup ever returns.
constexpr const char* ownSessionPath = "/org/freedesktop/login1/session/_31";
constexpr const char* otherSessionPath = "/org/freedesktop/login1/session/_99";

constexpr const char* controlXml =
    "<node><interface name='com.zibblebottouchbar.Test'>"
    "<method name='Emit'><arg type='s' direction='in'/></method>"
    "</interface></node>";
// Both lookups are answered by onLogin with the same session, whatever the argument.
constexpr const char* loginXml =
    "<node><interface name='org.freedesktop.login1.Manager'>"
    "<method name='GetSessionByPID'><arg type='u' direction='in'/><arg type='o' direction='out'/></method>"
    "<method name='GetSession'><arg type='s' direction='in'/><arg type='o' direction='out'/></method>"
    "</interface></node>";

// One instance lives in main and reaches every callback as user data. The two spoof connections
// share the buses of the real ones but own no name, so their signals come from a sender that owns
// none of the services.
struct Services {
    GDBusConnection* session = nullptr;       // owns the screen saver names
    GDBusConnection* system = nullptr;        // owns login1
    GDBusConnection* spoofSession = nullptr;  // owns nothing
    GDBusConnection* spoofSystem = nullptr;   // owns nothing
    // Counts names acquired; ready is printed when it reaches 3, the number of own calls in main.
    int namesOwned = 0;
    GMainLoop* loop = nullptr;
};

// Resolves the address for the bus type and opens a new connection to it, so each call gets its
// own unique name on the bus. Without a connection the helper cannot serve anything, so it exits
// with status 1.
GDBusConnection* connect(GBusType type) {
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(type, nullptr, &error);
    GDBusConnection* connection =
        address ? g_dbus_connection_new_for_address_sync(
                      address,
                      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                      nullptr, nullptr, &error)
                : nullptr;
    g_free(address);
    if (!connection) {
        std::fprintf(stderr, "fake services: cannot connect: %s\n", error ? error->message : "?");
        std::exit(1);
    }
    return connection;
}

// Emits, then waits for the daemon to answer a call made after it: by then the signal has been routed.
void emit(GDBusConnection* connection, const char* destination, const char* path, const char* interface,
          const char* member, GVariant* parameters) {
    // A null destination broadcasts the signal; a bus name sends it to that one peer. The bus
    // handles one connection's messages in order, so the GetId reply arrives only after the signal
    // was dispatched. A failed or timed-out call after 5000 ms is ignored.
    g_dbus_connection_emit_signal(connection, destination, path, interface, member, parameters, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
}

void screenSaver(GDBusConnection* connection, const char* destination, bool active) {
    emit(connection, destination, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
         "ActiveChanged", g_variant_new("(b)", active));
}

void prepareForSleep(GDBusConnection* connection, const char* destination, bool sleeping) {
    emit(connection, destination, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
         "PrepareForSleep", g_variant_new("(b)", sleeping));
}

// Runs one command; false when it is unknown.
bool run(Services& services, const std::string& command) {
    // These prefixes are followed by the destination bus name, which the unicast spoof commands
    // pass to emit.
    const std::string unicastLock = "spoof-unicast-lock ";
    const std::string unicastWake = "spoof-unicast-wake ";
    if (command == "screensaver-lock")
        screenSaver(services.session, nullptr, true);
    else if (command == "screensaver-unlock")
        screenSaver(services.session, nullptr, false);
    else if (command == "screensaver-lock-as-text")
        emit(services.session, nullptr, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
             "ActiveChanged", g_variant_new("(s)", "true"));
    else if (command == "gnome-lock" || command == "gnome-unlock")
        emit(services.session, nullptr, "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged",
             g_variant_new("(b)", command == "gnome-lock"));
    else if (command == "session-lock" || command == "session-unlock")
        emit(services.system, nullptr, ownSessionPath, "org.freedesktop.login1.Session",
             command == "session-lock" ? "Lock" : "Unlock", nullptr);
    else if (command == "other-session-lock")
        emit(services.system, nullptr, otherSessionPath, "org.freedesktop.login1.Session", "Lock", nullptr);
    else if (command == "sleep")
        prepareForSleep(services.system, nullptr, true);
    else if (command == "wake")
        prepareForSleep(services.system, nullptr, false);
    else if (command == "spoof-lock")
        screenSaver(services.spoofSession, nullptr, true);
    else if (command == "spoof-wake")
        prepareForSleep(services.spoofSystem, nullptr, false);
    else if (command.starts_with(unicastLock))
        screenSaver(services.spoofSession, command.substr(unicastLock.size()).c_str(), true);
    else if (command.starts_with(unicastWake))
        prepareForSleep(services.spoofSystem, command.substr(unicastWake.size()).c_str(), false);
    else
        return false;
    return true;
}

void onControl(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
               GDBusMethodInvocation* invocation, gpointer data) {
    const gchar* command = nullptr;
    // The &s format borrows the string from parameters, which stays valid for the whole handler.
    g_variant_get(parameters, "(&s)", &command);
    // Because emit waits for routing, the method reply also comes after the signals. Unknown
    // commands get an InvalidArgs error naming the command.
    if (run(*static_cast<Services*>(data), command)) {
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                              "unknown command: %s", command);
    }
}

void onLogin(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
             GDBusMethodInvocation* invocation, gpointer) {
    // Session path objects are returned for any lookup method and argument.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", ownSessionPath));
}

// Parses the XML and registers its first interface at the path, handling only method calls, with
// the services passed as user data. The parsed node is released right after registration.
void registerObject(GDBusConnection* connection, const char* xml, const char* path,
                    GDBusInterfaceMethodCallFunc handler, Services* services) {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, nullptr);
    const GDBusInterfaceVTable vtable = {handler, nullptr, nullptr, {}};
    g_dbus_connection_register_object(connection, path, node->interfaces[0], &vtable, services, nullptr,
                                      nullptr);
    g_dbus_node_info_unref(node);
}

void own(GDBusConnection* connection, const char* name, Services* services) {
    // Name ownership is asynchronous, so readiness is signalled from the acquired callback, not
    // from this call.
    g_bus_own_name_on_connection(
        connection, name, G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer data) {
            auto* owned = static_cast<Services*>(data);
            if (++owned->namesOwned == 3) {
                std::printf("ready\n");
                std::fflush(stdout);
            }
        },
        [](GDBusConnection* bus, const gchar* lost, gpointer) {
            // Losing a name because its bus went away is part of the tests; losing it to another owner is
            // not.
            if (bus && !g_dbus_connection_is_closed(bus)) {
                std::fprintf(stderr, "fake services: lost %s to another owner\n", lost);
                std::exit(1);
            }
        },
        services, nullptr);
}

}  // namespace

int main() {
    Services services;
    services.session = connect(G_BUS_TYPE_SESSION);
    services.system = connect(G_BUS_TYPE_SYSTEM);
    services.spoofSession = connect(G_BUS_TYPE_SESSION);
    services.spoofSystem = connect(G_BUS_TYPE_SYSTEM);
    // A closed system connection must not end the process; the lost-name handler likewise accepts
    // a loss whose bus is closed.
    g_dbus_connection_set_exit_on_close(services.system, FALSE);
    g_dbus_connection_set_exit_on_close(services.spoofSystem, FALSE);
    // Objects are registered before any name is requested, so they exist by the time ready is
    // printed.
    registerObject(services.session, controlXml, "/com/zibblebottouchbar/Test", onControl, &services);
    registerObject(services.system, loginXml, "/org/freedesktop/login1", onLogin, &services);
    own(services.session, "org.freedesktop.ScreenSaver", &services);
    own(services.session, "org.gnome.ScreenSaver", &services);
    own(services.system, "org.freedesktop.login1", &services);

    services.loop = g_main_loop_new(nullptr, FALSE);
    // Returns G_SOURCE_REMOVE, so each signal handler runs once and stops the loop.
    const auto quit = [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
    };
    g_unix_signal_add(SIGTERM, quit, services.loop);
    g_unix_signal_add(SIGINT, quit, services.loop);
    g_main_loop_run(services.loop);
    g_main_loop_unref(services.loop);
    // After the loop ends, the connections are released in the order they were opened.
    for (GDBusConnection* connection :
         {services.session, services.system, services.spoofSession, services.spoofSystem}) {
        g_object_unref(connection);
    }
    return 0;
}
