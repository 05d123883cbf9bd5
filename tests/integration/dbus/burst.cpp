// Posts a burst of signals on one session-bus connection, as fast as the bus takes them: COUNT names that the
// companion listens for, alternating between the characters and cycling through their words, with a foreign
// name after every tenth. Writes the lines the listener must print, in order, to EXPECTED and prints
// "posted COUNT in SECONDS s" once everything is flushed to the bus.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <glib.h>

#include "hosting/signal_transport.h"
#include "platform/linux/dbus_connection.h"
#include "platform/linux/dbus_signal_protocol.h"

int main(int argc, char** argv) {
    using namespace zibble;
    if (argc != 3) {
        std::fprintf(stderr, "usage: burst COUNT EXPECTED\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    std::ofstream expected(argv[2]);
    std::string error;
    const BusConnection bus = connectToBus(G_BUS_TYPE_SESSION, &error);
    if (!bus) {
        std::fprintf(stderr, "burst: no session bus: %s\n", error.c_str());
        return 1;
    }
    const gint64 start = g_get_monotonic_time();
    for (long i = 0; i < count; ++i) {
        const bool zibble = i % 2 == 0;
        const std::string word(zibble ? zibbleSignalWords[(i / 2) % zibbleSignalWords.size()]
                                      : mornixSignalWords[(i / 2) % mornixSignalWords.size()]);
        const std::string name =
            (zibble ? std::string("com.zibblebottouchbar.") : std::string(mornixSignalPrefix)) + word;
        if (!emitSignal(bus.get(), name, &error)) {
            std::fprintf(stderr, "burst: %s\n", error.c_str());
            return 1;
        }
        expected << (zibble ? "zibble " : "mornix ") << word << '\n';
        if (i % 10 == 9 && !emitSignal(bus.get(), "com.zibblebottouchbar.thinking", &error)) return 1;
    }
    if (!flushBus(bus.get(), &error)) {
        std::fprintf(stderr, "burst: %s\n", error.c_str());
        return 1;
    }
    std::printf("posted %ld in %.3f s\n", count, static_cast<double>(g_get_monotonic_time() - start) / 1e6);
    return 0;
}
