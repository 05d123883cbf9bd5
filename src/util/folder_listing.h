#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zibble {

// The names directly in folder (files, folders and hidden names alike), in the order the file system gives
// them; no names when the folder cannot be listed. An entry that fails mid-listing ends the list there.
std::vector<std::string> namesInFolder(const std::filesystem::path& folder);

}  // namespace zibble
