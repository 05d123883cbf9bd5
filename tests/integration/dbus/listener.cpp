// Runs the real bus bindings the way the companion does and prints what reaches the characters, one line
// each: "zibble WORD", "mornix WORD" or "event NAME". Prints "ready SESSION-NAME SYSTEM-NAME" (the unique bus
// names,
// "-" without a bus) once it listens, and exits 0 on SIGTERM or SIGINT after releasing everything.
#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <memory>
#include <string>

#include "hosting/signal_transport.h"
#include "platform/linux/dbus_connection.h"
#include "platform/linux/dbus_notification_bus.h"
#include "platform/linux/dbus_system_events.h"
#include "platform/linux/glib_scheduler.h"

namespace {

const char* eventName(zibble::SystemEvent event) {
    switch (event) {
        case zibble::SystemEvent::screenLocked:
            return "screenLocked";
        case zibble::SystemEvent::screenUnlocked:
            return "screenUnlocked";
        case zibble::SystemEvent::didWake:
            return "didWake";
        case zibble::SystemEvent::screensDidWake:
            return "screensDidWake";
    }
    return "?";
}

std::string uniqueName(GDBusConnection* connection) {
    const char* name = connection ? g_dbus_connection_get_unique_name(connection) : nullptr;
    return name ? name : "-";
}

}  // namespace

int main() {
    using namespace zibble;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string error;
    BusConnection session = connectToBus(G_BUS_TYPE_SESSION, &error);
    if (!session) std::fprintf(stderr, "listener: no session bus: %s\n", error.c_str());
    BusConnection system = connectToBus(G_BUS_TYPE_SYSTEM, &error);
    if (!system) std::fprintf(stderr, "listener: no system bus: %s\n", error.c_str());

    {
        GlibScheduler mainQueue;
        DbusNotificationBus bus(session.get());
        DbusSystemEvents events(session.get(), system.get());
        listenForSignals(bus, mainQueue, "com.zibblebottouchbar.", zibbleSignalWords,
                         [](const std::string& word) { std::printf("zibble %s\n", word.c_str()); });
        listenForSignals(bus, mainQueue, std::string(mornixSignalPrefix), mornixSignalWords,
                         [](const std::string& word) { std::printf("mornix %s\n", word.c_str()); });
        for (const SystemEvent event : {SystemEvent::screenLocked, SystemEvent::screenUnlocked,
                                        SystemEvent::didWake, SystemEvent::screensDidWake}) {
            events.observe(event, [event] { std::printf("event %s\n", eventName(event)); });
        }

        bus.waitUntilListening();
        const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
        while (!events.settled() && g_get_monotonic_time() < deadline)
            g_main_context_iteration(nullptr, TRUE);
        std::printf("ready %s %s\n", uniqueName(session.get()).c_str(), uniqueName(system.get()).c_str());

        GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
        const auto quit = [](gpointer data) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(data));
            return G_SOURCE_CONTINUE;  // removed below
        };
        const guint term = g_unix_signal_add(SIGTERM, quit, loop);
        const guint interrupt = g_unix_signal_add(SIGINT, quit, loop);
        g_main_loop_run(loop);
        g_source_remove(term);
        g_source_remove(interrupt);
        g_main_loop_unref(loop);
    }
    // Let cancelled calls and released subscriptions finish before the connections go.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    return 0;
}
