#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/system_events.h"
#include "platform/workspace.h"

namespace zibble::sim {

// The events a simulation script can hold, one per line.

// A named signal on the bus, exactly as an outside tool posts it (prefix and word).
struct PostSignal {
    std::string name;
    friend bool operator==(const PostSignal&, const PostSignal&) = default;
};
// Screen lock and unlock, wake, screens wake.
struct SystemHappening {
    SystemEvent event;
    friend bool operator==(const SystemHappening&, const SystemHappening&) = default;
};
enum class Character { zibbleBot, mornixGuy };
struct Tap {
    Character character;
    friend bool operator==(const Tap&, const Tap&) = default;
};
// The user touches keyboard or mouse: idle seconds start again from 0.
struct UserInput {
    friend bool operator==(const UserInput&, const UserInput&) = default;
};
// The user has been idle this long now.
struct IdleFor {
    double seconds = 0;
    friend bool operator==(const IdleFor&, const IdleFor&) = default;
};
struct Frontmost {
    std::optional<AppId> app;  // none: no application is frontmost
    friend bool operator==(const Frontmost&, const Frontmost&) = default;
};
// The display-awake claims held for playing video, by id; empty: no video.
struct VideoClaims {
    std::set<std::int64_t> ids;
    friend bool operator==(const VideoClaims&, const VideoClaims&) = default;
};
enum class MicrophoneUser { none, otherApp, assistant };
struct Microphone {
    MicrophoneUser user;
    friend bool operator==(const Microphone&, const Microphone&) = default;
};
enum class Switch { off, on };
// Another app plays sound.
struct Sound {
    Switch state;
    friend bool operator==(const Sound&, const Sound&) = default;
};
// A partial download sits in the downloads folder.
struct Download {
    Switch state;
    friend bool operator==(const Download&, const Download&) = default;
};
struct Battery {
    std::optional<int> percent;  // none: no battery
    friend bool operator==(const Battery&, const Battery&) = default;
};
// Writes text to a file under the home folder; path is relative and never leaves the home folder.
struct WriteFile {
    std::filesystem::path path;
    std::string text;
    friend bool operator==(const WriteFile&, const WriteFile&) = default;
};
// The run stops at this line's second.
struct End {
    friend bool operator==(const End&, const End&) = default;
};

using ScriptEvent = std::variant<PostSignal, SystemHappening, Tap, UserInput, IdleFor, Frontmost, VideoClaims,
                                 Microphone, Sound, Download, Battery, WriteFile, End>;

struct ScriptLine {
    int lineNumber = 0;
    std::int64_t atNanos = 0;  // virtual time since the start, in whole nanoseconds
    ScriptEvent event;
    friend bool operator==(const ScriptLine&, const ScriptLine&) = default;
};

struct ScriptError {
    int lineNumber = 0;
    std::string message;
    friend bool operator==(const ScriptError&, const ScriptError&) = default;
};

// A whole script, or the first problem found in it.
struct ParsedScript {
    std::vector<ScriptLine> lines;  // in file order, times never decreasing, the last one an End
    std::optional<ScriptError> error;
    // Lines that parse but are most likely mistakes (a signal nobody listens for); the run still goes ahead.
    std::vector<ScriptError> warnings;
};

// Parses a script: one event per line, "#" starts a comment, blank lines are skipped. Every line is
// "SECONDS EVENT ARGUMENTS"; SECONDS is a decimal number (digits, optionally a point and up to nine more
// digits) not below the previous line's and at most 31 days. The last line must be "SECONDS end", and nothing
// may follow it. Stops at the first problem: then error names its line and lines is empty.
ParsedScript parseScript(std::string_view text);

// A decimal number of seconds as whole nanoseconds: digits, optionally "." and 1 to 9 digits; none otherwise
// or when it does not fit.
std::optional<std::int64_t> parseSeconds(std::string_view text);

// The text of a write line: "\n" becomes a line break and "\\" a backslash; any other backslash stays.
std::string unescapeText(std::string_view text);

// The help text's description of the script format (ends with a line feed).
std::string scriptFormatHelp();

}  // namespace zibble::sim
