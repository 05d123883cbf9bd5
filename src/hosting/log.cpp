#include "hosting/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>

#include "util/folders.h"

namespace zibble {

namespace {

struct LogState {
    std::mutex mutex;
    std::optional<LogSetup> setup;  // none until configured: the XDG state folder and the system clock
};

LogState& state() {
    static LogState instance;
    return instance;
}

Instant systemNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return Instant{std::chrono::duration_cast<std::chrono::nanoseconds>(since).count()};
}

LogSetup currentSetup() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.setup) s.setup = LogSetup{foldersFromEnvironment().logs, {}, {}};
    return *s.setup;
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

enum class AppendResult { written, missing, dropped };

AppendResult appendToExisting(const std::filesystem::path& path, std::string_view line) {
    // O_NONBLOCK keeps a FIFO without a reader from blocking the caller.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) return AppendResult::dropped;
        // A dangling link or a missing folder also say ENOENT; only a name that holds nothing is created.
        struct stat info {};
        return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT ? AppendResult::missing
                                                                    : AppendResult::dropped;
    }
    const bool ok = writeAll(fd, line);
    ::close(fd);  // a failure to close changes nothing for the caller
    return ok ? AppendResult::written : AppendResult::dropped;
}

// Creates path holding line, atomically: the content is written to a temporary file that is then linked to
// path, which fails rather than replaces when path appeared meanwhile.
enum class CreateResult { created, exists, failed };

CreateResult createWithLine(const std::filesystem::path& path, std::string_view line) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::random_device entropy;
    const std::filesystem::path temporary =
        folder / ("." + path.filename().string() + ".new-" + std::to_string(entropy() % 1000000000u));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return CreateResult::failed;
    const bool written = writeAll(fd, line);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return CreateResult::failed;
    }
    CreateResult result = CreateResult::created;
    if (::link(temporary.c_str(), path.c_str()) != 0) {
        const int linkError = errno;
        struct stat info {};
        if (linkError == EEXIST) {
            result = CreateResult::exists;
        } else if ((linkError == EPERM || linkError == ENOTSUP || linkError == ENOSYS) &&
                   ::lstat(path.c_str(), &info) != 0 && errno == ENOENT &&
                   ::rename(temporary.c_str(), path.c_str()) == 0) {
            // A file system without hard links: a rename, checked just before, is the next best thing.
            return CreateResult::created;
        } else {
            result = CreateResult::failed;
        }
    }
    ::unlink(temporary.c_str());
    return result;
}

void write(LogKind kind, std::string_view message) {
    const LogSetup setup = currentSetup();
    const Instant now = setup.now ? setup.now() : systemNow();
    if (setup.observer) setup.observer(kind, message);
    if (setup.folder.empty()) return;
    appendLogLine(setup.folder / logFileName(kind), logLine(now, message));
}

}  // namespace

std::string_view logFileName(LogKind kind) {
    return kind == LogKind::zibble ? "ZibbleBotTouchBar.log" : "ZibbleBotTouchBar-mornix.log";
}

std::string logLine(Instant t, std::string_view message) {
    using namespace std::chrono;
    const sys_seconds whole = floor<seconds>(sys_time<nanoseconds>(nanoseconds(t.nanos)));
    const sys_days day = floor<days>(whole);
    const year_month_day date(day);
    const hh_mm_ss<seconds> clock(whole - day);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02u-%02u %02d:%02d:%02d +0000 ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    std::string line(stamp);
    line.append(message);
    line.push_back('\n');
    return line;
}

bool appendLogLine(const std::filesystem::path& path, std::string_view line) {
    // Two rounds: when another process creates the log between our open and our link, append to it.
    for (int round = 0; round < 2; ++round) {
        switch (appendToExisting(path, line)) {
            case AppendResult::written:
                return true;
            case AppendResult::dropped:
                return false;
            case AppendResult::missing:
                break;
        }
        switch (createWithLine(path, line)) {
            case CreateResult::created:
                return true;
            case CreateResult::failed:
                return false;
            case CreateResult::exists:
                break;
        }
    }
    return false;
}

void writeLog(std::string_view message) {
    write(LogKind::zibble, message);
}

void writeMornixLog(std::string_view message) {
    write(LogKind::mornix, message);
}

void configureLogs(LogSetup setup) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.setup = std::move(setup);
}

}  // namespace zibble
