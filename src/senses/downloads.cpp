/*
 * Reports download activity: a running installer counts first, otherwise any name in the downloads
 * folder that ends with a partial-download suffix.
 */
#include "senses/downloads.h"

#include <algorithm>

#include "util/folder_listing.h"

namespace zibble {

bool isDownloadInProgress(std::string_view name) {
    return std::any_of(downloadSuffixes.begin(), downloadSuffixes.end(),
                       [name](std::string_view suffix) { return name.ends_with(suffix); });
}

bool isDownloading(InstallerActivity& installers, const std::filesystem::path& downloadsFolder) {
    if (installers.installerRunning()) return true;
    const auto names = namesInFolder(downloadsFolder);
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return isDownloadInProgress(name); });
}

}  // namespace zibble
