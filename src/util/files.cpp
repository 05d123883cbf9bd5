/*
 * Reads and writes small whole files with POSIX calls, retrying calls that a signal interrupts.
 * The reader opens the file without blocking, checks its type and size on the open descriptor,
 * then reads in chunks. The writer fills a new sibling file, syncs it and renames it over the
 * target.
 */
#include "util/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace zibble {

std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK keeps a FIFO from blocking the open; the fstat below then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // The check uses the same descriptor that is read below, so a file swapped after the open
    // cannot slip past it.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(chunk, static_cast<std::size_t>(n));
        // The file can grow after fstat, so the size is counted again: with maxBytes 10, a file
        // that grew to 11 bytes ends here with none.
        if (content.size() > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return content;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::filesystem::path folder = path.parent_path();
    // A bare file name has an empty parent; "." keeps the temporary file beside the target, on the
    // same file system, so the rename can replace it.
    if (folder.empty()) folder = ".";
    std::random_device entropy;
    const std::filesystem::path temporary =
        folder / ("." + path.filename().string() + ".tmp-" + std::to_string(entropy() % 1000000));
    // With O_EXCL, a suffix that is already taken (it is one of a million values) makes the open
    // fail, and that error is returned without another try.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return fail(why);
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    // errno is saved before close can overwrite it; when fsync fails, its reason is reported
    // rather than close's.
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed) {
        const std::string why = std::strerror(synced ? errno : syncErrno);
        ::unlink(temporary.c_str());
        return fail(why);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        return fail(why);
    }
    return true;
}

}  // namespace zibble
