#pragma once

#include <filesystem>

#include "platform/linux/strip_geometry.h"

namespace zibble {

// Writes the strip's position as StripX and StripY into the [Defaults] group of the settings file, keeping
// every other group, key and comment. The file is replaced atomically and its folder is created (private to
// the user) when missing. False when it cannot be written; a file that exists but does not parse as a key
// file is left alone rather than overwritten.
bool storeStripPosition(const std::filesystem::path& settingsFile, PixelPoint position);

}  // namespace zibble
