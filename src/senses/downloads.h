#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "platform/installer_activity.h"

namespace zibble {

// Endings of the names browsers give files they are still downloading (case-sensitive).
inline constexpr std::array<std::string_view, 4> downloadSuffixes{".download", ".crdownload", ".part",
                                                                  ".partial"};

// Whether a name in the downloads folder is a download still under way (folders count as well as files).
bool isDownloadInProgress(std::string_view name);

// True while an installer runs, or while any name directly in the downloads folder is a download under way.
// An unreadable folder holds no names.
bool isDownloading(InstallerActivity& installers, const std::filesystem::path& downloadsFolder);

}  // namespace zibble
