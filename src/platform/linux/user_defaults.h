#pragma once

#include <filesystem>
#include <string_view>

#include "hosting/settings.h"

namespace zibble {

// The user's stored defaults: the key file settings.ini, group [Defaults], with the keys
// ZibbleOnly (true/false), ZibbleAppID, MornixAppID (desktop-file ids), Scale (device pixels per point)
// and StripX, StripY (the strip window's position). A missing or unreadable file, a missing key or a value
// of the wrong type reads as none; nothing is reported.

// Parses the content of a settings file.
UserDefaults parseUserDefaults(std::string_view keyFileText);

// Reads the settings file at path.
UserDefaults readUserDefaults(const std::filesystem::path& file);

// Reads $XDG_CONFIG_HOME/zibblebot-touchbar/settings.ini.
UserDefaults readUserDefaults();

}  // namespace zibble
