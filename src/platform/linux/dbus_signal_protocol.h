#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <gio/gio.h>

namespace zibble {

// Signals travel on the session bus as Post(s name) on this object and interface, from any sender.
inline constexpr const char* signalObjectPath = "/com/zibblebottouchbar/Notify";
inline constexpr const char* signalInterface = "com.zibblebottouchbar.Notify";
inline constexpr const char* signalMember = "Post";

// The longest name that may be posted, in bytes.
inline constexpr std::size_t longestSignalName = 255;

// The posted name of a Post signal's parameters; none unless they are exactly one string (a number or a
// Boolean sent by mistake, extra arguments or none are ignored).
std::optional<std::string> postedName(GVariant* parameters);

// Why name cannot be posted ("" when it can): it is empty, longer than longestSignalName bytes or not UTF-8.
std::string signalNameProblem(std::string_view name);

// Emits Post(name) to every listener on connection and waits until it has been written to the bus. False,
// with *error set when given, when the name cannot be posted or the bus fails.
bool postSignal(GDBusConnection* connection, const std::string& name, std::string* error = nullptr);

// Emits Post(name) without waiting; for bursts, followed by one flush (flushBus).
bool emitSignal(GDBusConnection* connection, const std::string& name, std::string* error = nullptr);
bool flushBus(GDBusConnection* connection, std::string* error = nullptr);

}  // namespace zibble
