#pragma once

#include <gio/gio.h>

#include <string>

namespace zibble {

// The well-known session-bus name the running companion holds, so that a second start finds it.
inline constexpr const char* companionBusName = "com.zibblebottouchbar.Companion";

enum class InstanceClaim {
    first,           // this process now holds the name
    alreadyRunning,  // another process of this user's session holds it
    unknown,         // no answer from the bus; the caller carries on
};

// Asks the session bus for the name without queueing. The name stays with this process until it exits.
InstanceClaim claimSingleInstance(GDBusConnection* session, const char* name = companionBusName);

}  // namespace zibble
