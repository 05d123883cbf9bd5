#include "platform/linux/proc_installer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

#include "util/folder_listing.h"

namespace zibble {

namespace {

bool isProcessId(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A process's name as the kernel keeps it (at most 15 bytes and a newline); empty when it cannot be read.
// Read with plain calls: the table is walked every poll, and this is most of the cost.
std::string processName(const std::filesystem::path& procRoot, const std::string& pid) {
    const std::string path = (procRoot / pid / "comm").string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n <= 0) return {};
    std::string name(buffer, static_cast<std::size_t>(n));
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

}  // namespace

ProcInstallerActivity::ProcInstallerActivity(std::filesystem::path procRoot)
    : procRoot_(std::move(procRoot)) {}

bool ProcInstallerActivity::installerRunning() {
    for (const std::string& entry : namesInFolder(procRoot_)) {
        if (!isProcessId(entry)) continue;
        const std::string name = processName(procRoot_, entry);
        if (std::find(packageManagerNames.begin(), packageManagerNames.end(), name) !=
            packageManagerNames.end())
            return true;
    }
    return false;
}

}  // namespace zibble
