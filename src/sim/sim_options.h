#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/clock.h"

namespace zibble::sim {

// What zibblebot-sim's command line asks for.
struct SimOptions {
    std::uint64_t seed = 1;
    // The virtual wall clock's start, in the local time zone.
    LocalDateTime start{2026, 6, 15, 12, 0, 0, 1};
    // The home folder; none: a new temporary folder, removed at the end.
    std::optional<std::filesystem::path> home;
    bool zibbleOnly = false;
    bool demo = false;
    bool demoAll = false;
    bool help = false;
    bool version = false;
    std::string script;  // "-": standard input
};

struct SimOptionsResult {
    SimOptions options;
    std::string error;  // empty when the command line is usable
};

// Parses the arguments after the program name. Options take their value as the next argument or after "=";
// "--" ends the options. Exactly one SCRIPT is required unless --help or --version is given.
SimOptionsResult parseSimOptions(std::span<const std::string> arguments);

// "YYYY-MM-DDTHH:MM:SS" as calendar fields (ranges checked: month 1-12, day 1-31, hour 0-23, minute and
// second 0-59); none otherwise.
std::optional<LocalDateTime> parseLocalDateTime(const std::string& text);

// The --help text (ends with a line feed).
std::string simUsageText();

}  // namespace zibble::sim
