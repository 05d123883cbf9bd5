#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zibble {

// The user default MornixAppPathMarkers in settings.ini, group [Defaults]: where the Mornix desktop app's
// executable lives, as path fragments separated by ";" (for example
// MornixAppPathMarkers=/opt/Mornix/;/snap/mornix/). Empty fragments are dropped; a missing, empty or
// unreadable value gives the built-in markers.
std::vector<std::string> parseMornixAppPathMarkers(std::string_view keyFileText);
std::vector<std::string> readMornixAppPathMarkers(const std::filesystem::path& settingsFile);

}  // namespace zibble
