#pragma once

#include <optional>
#include <span>
#include <string>

namespace zibble {

// What the command line asks for. Options are recognised only as whole arguments spelled exactly so
// (case-sensitive); any other argument is ignored.
struct Options {
    // --render PATH: the first --render followed by another argument; that argument is the path whatever it
    // looks like. A --render with nothing after it is ignored.
    std::optional<std::string> renderPath;
    bool zibbleOnly = false;  // --zibble-only
    bool demo = false;        // --demo
    bool demoAll = false;     // --demo-all
    bool help = false;        // --help or -h
    bool version = false;     // --version

    friend bool operator==(const Options&, const Options&) = default;
};

// What the program does with these options, in order of precedence.
enum class LaunchMode { render, help, version, normal };

// Parses the arguments after the program name.
Options parseOptions(std::span<const std::string> arguments);

// Render wins over everything, then --help, then --version, else normal mode.
LaunchMode launchMode(const Options& options);

// The --help text (ends with a line feed).
std::string usageText();

}  // namespace zibble
