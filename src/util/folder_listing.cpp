/*
 * Lists the names in a folder with the directory_iterator overloads that take an error_code, so a
 * folder that cannot be listed, or a failing step, ends the list instead of throwing.
 */
#include "util/folder_listing.h"

#include <system_error>

namespace zibble {

std::vector<std::string> namesInFolder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    if (error) return names;
    for (const std::filesystem::directory_iterator end; entry != end; entry.increment(error)) {
        if (error) break;
        names.push_back(entry->path().filename().string());
    }
    return names;
}

}  // namespace zibble
