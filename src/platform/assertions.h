#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/workspace.h"

namespace zibble {

// One value of an assertion record: a string, an integer, a Bool, a real or a list of strings.
using AssertionValue = std::variant<std::string, std::int64_t, bool, double, std::vector<std::string>>;

// One claim a process holds on the machine (keep the display awake, use audio input or output), as string
// keys to values. The keys read: "ResourcesUsed" (list of strings, e.g. "audio-in", "audio-out"),
// "AssertionOnBehalfOfPID" (integer), "AssertType" (string, e.g. "PreventUserIdleDisplaySleep"), "AssertName"
// (string), "GlobalUniqueID" and "AssertionId" (integers).
using AssertionRecord = std::map<std::string, AssertionValue, std::less<>>;

// The records of every process that holds any, by the holder's process id.
using AssertionSnapshot = std::map<ProcessId, std::vector<AssertionRecord>>;

// The machine's current power and audio claims, and where a process's program lives.
class Assertions {
  public:
    virtual ~Assertions() = default;
    // A fresh snapshot on every call (nothing cached); empty when the services cannot be read.
    virtual AssertionSnapshot snapshot() = 0;
    // The absolute path of the process's executable as UTF-8 (invalid bytes replaced); none when the process
    // is gone or its path cannot be read.
    virtual std::optional<std::string> executablePath(ProcessId pid) = 0;
};

// Typed reads of a record: none when the key is missing or holds another type.
inline std::optional<std::string> assertionString(const AssertionRecord& record, std::string_view key) {
    const auto found = record.find(key);
    if (found == record.end()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
    return std::nullopt;
}

inline std::optional<std::int64_t> assertionInteger(const AssertionRecord& record, std::string_view key) {
    const auto found = record.find(key);
    if (found == record.end()) return std::nullopt;
    if (const auto* number = std::get_if<std::int64_t>(&found->second)) return *number;
    return std::nullopt;
}

// An integer that does not fit 32 bits counts as absent.
inline std::optional<std::int32_t> assertionInteger32(const AssertionRecord& record, std::string_view key) {
    const auto number = assertionInteger(record, key);
    if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
        *number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

inline std::optional<std::vector<std::string>> assertionStrings(const AssertionRecord& record,
                                                                std::string_view key) {
    const auto found = record.find(key);
    if (found == record.end()) return std::nullopt;
    if (const auto* list = std::get_if<std::vector<std::string>>(&found->second)) return *list;
    return std::nullopt;
}

}  // namespace zibble
