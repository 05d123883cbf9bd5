#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/instant.h"

namespace zibble {

// The two plain-text logs, one per character. Each call appends one line, "YYYY-MM-DD HH:MM:SS +0000 "
// (UTC), the message unchanged and a line feed, opening and closing the file each time. Nothing is buffered;
// every failure is swallowed and the caller never stops.
//
// A log that does not exist yet is created atomically holding its first line. A log that exists but cannot
// be opened for writing (read-only, owned by another user) is never replaced: the line is dropped and the
// log keeps its history. The log folder is never created here; a missing folder drops the line.

enum class LogKind { zibble, mornix };

// Appends one line to the Zibble log (ZibbleBotTouchBar.log).
void writeLog(std::string_view message);
// Appends one line to the Mornix log (ZibbleBotTouchBar-mornix.log).
void writeMornixLog(std::string_view message);

struct LogSetup {
    // The folder that holds both logs; empty: no file is written (the observer still hears every line).
    std::filesystem::path folder;
    // The time of each line; empty: the system clock.
    std::function<Instant()> now;
    // Hears every line's kind and message, whether or not the file write succeeds (simulator, tests).
    std::function<void(LogKind, std::string_view message)> observer;
};

// Process-wide. Before the first call, logs go to the XDG state folder with the system clock.
void configureLogs(LogSetup setup);

// The file name of each log inside the log folder.
std::string_view logFileName(LogKind kind);

// One log line for message at t: the UTC time stamp, a space, the message and a line feed.
std::string logLine(Instant t, std::string_view message);

// Appends line to the file at path under the rules above; false when the line was dropped.
bool appendLogLine(const std::filesystem::path& path, std::string_view line);

}  // namespace zibble
