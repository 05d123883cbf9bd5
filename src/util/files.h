#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zibble {

// Files larger than this are treated as unreadable by the readers of small data files.
inline constexpr std::size_t smallFileLimit = 1u << 20;

// The whole content of path; none unless it is a regular file (after following links) of at most maxBytes
// that can be read. Never blocks on a FIFO or device.
std::optional<std::string> readRegularFile(const std::filesystem::path& path,
                                           std::size_t maxBytes = smallFileLimit);

// Replaces path's content with bytes through a temporary file in the same folder that is then renamed over
// it, so readers see the old or the new file, never a part. On failure the temporary file is removed, path is
// untouched, false is returned and *error (when given) says why.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

}  // namespace zibble
