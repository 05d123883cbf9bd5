#pragma once

#include <memory>
#include <string>

#include <gio/gio.h>

namespace zibble {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
using BusConnection = std::unique_ptr<GDBusConnection, GObjectUnref>;

// Connects to the session or system bus; null (and *error says why, when given) when there is none. The
// connection stays open for the life of the process but never ends it: when the bus goes away, its signals
// simply stop.
BusConnection connectToBus(GBusType type, std::string* error = nullptr);

}  // namespace zibble
