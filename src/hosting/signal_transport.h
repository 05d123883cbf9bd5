#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/notification_bus.h"
#include "platform/scheduler.h"

namespace zibble {

// The Mornix guy's signal prefix (the Zibble Bot's is a setting).
inline constexpr std::string_view mornixSignalPrefix = "com.mornixtouchbar.";

// The words each character listens to, in the order they are registered.
inline constexpr std::array<std::string_view, 14> zibbleSignalWords{
    "working", "done",    "attention", "limit",  "error",  "read",       "search",
    "write",   "command", "passed",    "failed", "agents", "agentsback", "hello"};
inline constexpr std::array<std::string_view, 13> mornixSignalWords{
    "working", "done",    "attention", "question", "limit",  "type",      "read",
    "surf",    "command", "passed",    "failed",   "agents", "agentsback"};

// Registers prefix + word for every word, in order. A delivery of one of those names is copied and queued on
// mainQueue; there the prefix is cut off and handler gets the word. A callback given no name, or a name other
// than the one it was registered for, does nothing. Registrations last as long as the bus.
void listenForSignals(NotificationBus& bus, Scheduler& mainQueue, const std::string& prefix,
                      std::span<const std::string_view> words,
                      std::function<void(const std::string& word)> handler);

}  // namespace zibble
