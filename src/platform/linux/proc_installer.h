#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "platform/installer_activity.h"

namespace zibble {

// Programs that install software: while one runs, the machine counts as installing.
inline constexpr std::array<std::string_view, 9> packageManagerNames{
    "dpkg", "apt", "apt-get", "aptitude", "dnf", "rpm", "zypper", "pacman", "flatpak"};

// Installer activity read from the process table: any process whose name (/proc/<pid>/comm) is one of the
// package managers. Processes that vanish while the table is read are passed over.
class ProcInstallerActivity final : public InstallerActivity {
  public:
    explicit ProcInstallerActivity(std::filesystem::path procRoot = "/proc");
    bool installerRunning() override;

  private:
    std::filesystem::path procRoot_;
};

}  // namespace zibble
