#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zibble {

// Where the program keeps and finds its files, following the XDG base-directory rules.
struct Folders {
    std::filesystem::path home;           // the user's home folder, no trailing slash
    std::filesystem::path logs;           // $XDG_STATE_HOME/zibblebot-touchbar (default ~/.local/state/...)
    std::filesystem::path downloads;      // the XDG download folder (default ~/Downloads)
    std::filesystem::path mornixAppData;  // $XDG_CONFIG_HOME/Mornix (default ~/.config/Mornix)
    std::filesystem::path resources;      // holds frames/; see resourcesFolder below
    std::filesystem::path config;         // $XDG_CONFIG_HOME/zibblebot-touchbar: settings.ini lives here
};

// Reads one environment variable; none when it is unset.
using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

// What the folder rules look at, so that tests can give their own.
struct FolderSources {
    EnvironmentReader environment;
    // The user's home from the password database, used when $HOME is unset or empty.
    std::function<std::optional<std::string>()> passwordHome;
    // The running executable, for the installed resources folder beside it; empty when unknown.
    std::filesystem::path executable;
    // The build tree's copy of resources/.
    std::filesystem::path buildResources;
    // The install data folder relative to the install prefix (or absolute), as CMake sets it.
    std::filesystem::path installDataFolder;
    // Reads a small text file (the user-dirs.dirs of the download folder); none when unreadable.
    std::function<std::optional<std::string>(const std::filesystem::path&)> readFile;
};

// The folders as the rules give them for these sources. XDG variables that are unset, empty or relative
// are ignored, as the XDG rules say. Resources: $ZIBBLEBOT_RESOURCES when set and non-empty; else the
// installed folder (../share/zibblebot-touchbar beside the executable) when it exists; else the build
// tree's resources/.
Folders foldersFrom(const FolderSources& sources);

// The sources of this process: its environment, /proc/self/exe and the build's configured paths.
FolderSources processFolderSources();

// foldersFrom(processFolderSources()).
Folders foldersFromEnvironment();

// Creates folder and any missing parents; the folders it creates are private to the user (mode 0700).
// False when it does not exist as a folder afterwards.
bool createPrivateFolder(const std::filesystem::path& folder);

}  // namespace zibble
