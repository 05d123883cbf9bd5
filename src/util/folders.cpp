/*
 * Works out the program's folders from a FolderSources bundle: an environment lookup, a home from
 * the password database, the executable's path, the build and install data locations, and a file
 * reader. foldersFrom settles home first, then takes config and state from XDG variables or from
 * fallbacks under home, downloads from user-dirs.dirs in the config folder, and resources from an
 * override, an installed copy found from the executable, or the build tree. processFolderSources
 * fills the bundle from the running process. Each part can be left empty or replaced, which lets a
 * caller point everything at another home.
 */
#include "util/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <system_error>
#include <vector>

#include "util/files.h"

namespace zibble {

namespace {

namespace fs = std::filesystem;

const char* const programFolderName = "zibblebot-touchbar";

// An unset variable and an empty one count the same, and a bundle without an environment function
// gives none for every name.
std::optional<std::string> nonEmpty(const FolderSources& sources, const char* name) {
    if (!sources.environment) return std::nullopt;
    std::optional<std::string> value = sources.environment(name);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

// An XDG base folder: the variable when it holds an absolute path, else home joined with fallback.
fs::path xdgFolder(const FolderSources& sources, const char* name, const fs::path& home,
                   const char* fallback) {
    if (std::optional<std::string> value = nonEmpty(sources, name)) {
        fs::path path(*value);
        // A relative value is ignored and the fallback under home is used.
        if (path.is_absolute()) return path;
    }
    return home / fallback;
}

fs::path withoutTrailingSlash(fs::path path) {
    std::string text = path.string();
    // A lone "/" is kept; "/home/u//" becomes "/home/u".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return fs::path(text);
}

// XDG_DOWNLOAD_DIR from user-dirs.dirs: a line XDG_DOWNLOAD_DIR="$HOME/Downloads" or ="/absolute/path".
std::optional<fs::path> downloadFolderFromUserDirs(const std::string& content, const fs::path& home) {
    std::istringstream lines(content);
    std::string line;
    std::optional<fs::path> found;
    // found is overwritten on each match, so the last valid line wins.
    while (std::getline(lines, line)) {
        const std::string key = "XDG_DOWNLOAD_DIR=";
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        if (value.size() < 2 || value.front() != '"') continue;
        // The last quote closes the value, and text after it is dropped; a value like "abc with no
        // closing quote has close 0 and is skipped.
        const std::size_t close = value.rfind('"');
        if (close == 0) continue;
        std::string raw = value.substr(1, close - 1);
        std::string unescaped;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // A backslash is dropped and the character after it is kept; a backslash at the very
            // end is kept as is.
            if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
            unescaped += raw[i];
        }
        // With home /home/u, "$HOME/Downloads" gives /home/u/Downloads, "$HOME" or "$HOME/" gives
        // the home itself, and "$HOMEX" is skipped; other values not starting with "/" are
        // ignored.
        if (unescaped.rfind("$HOME", 0) == 0) {
            const std::string rest = unescaped.substr(5);
            if (!rest.empty() && rest.front() != '/') continue;
            found = rest.size() <= 1 ? home : withoutTrailingSlash(home / rest.substr(1));
        } else if (!unescaped.empty() && unescaped.front() == '/') {
            found = withoutTrailingSlash(fs::path(unescaped));
        }
    }
    return found;
}

fs::path resourcesFolder(const FolderSources& sources) {
    // The override is used as given, without checking that it exists.
    if (std::optional<std::string> value = nonEmpty(sources, "ZIBBLEBOT_RESOURCES")) return fs::path(*value);
    if (!sources.executable.empty()) {
        // A relative install folder is taken from the executable's parent: /usr/bin/zb with
        // "share" gives /usr/bin/../share/zibblebot-touchbar, normalised to
        // /usr/share/zibblebot-touchbar.
        const fs::path data = sources.installDataFolder.is_absolute()
                                  ? sources.installDataFolder
                                  : sources.executable.parent_path() / ".." / sources.installDataFolder;
        const fs::path installed = (data / programFolderName).lexically_normal();
        std::error_code error;
        if (fs::is_directory(installed, error)) return withoutTrailingSlash(installed);
    }
    return sources.buildResources;
}

}  // namespace

Folders foldersFrom(const FolderSources& sources) {
    Folders folders;
    // With neither source, home stays empty and the derived folders come out relative, such as
    // ".config/zibblebot-touchbar".
    if (std::optional<std::string> home = nonEmpty(sources, "HOME")) {
        folders.home = withoutTrailingSlash(fs::path(*home));
    } else if (sources.passwordHome) {
        if (std::optional<std::string> entry = sources.passwordHome(); entry && !entry->empty())
            folders.home = withoutTrailingSlash(fs::path(*entry));
    }
    const fs::path configHome = xdgFolder(sources, "XDG_CONFIG_HOME", folders.home, ".config");
    folders.logs = xdgFolder(sources, "XDG_STATE_HOME", folders.home, ".local/state") / programFolderName;
    folders.config = configHome / programFolderName;
    folders.mornixAppData = configHome / "Mornix";
    folders.downloads = folders.home / "Downloads";
    if (sources.readFile) {
        if (std::optional<std::string> userDirs = sources.readFile(configHome / "user-dirs.dirs")) {
            if (std::optional<fs::path> downloads = downloadFolderFromUserDirs(*userDirs, folders.home))
                folders.downloads = *downloads;
        }
    }
    folders.resources = resourcesFolder(sources);
    return folders;
}

FolderSources processFolderSources() {
    FolderSources sources;
    sources.environment = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
    };
    sources.passwordHome = []() -> std::optional<std::string> {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf returns -1 when there is no fixed size, so 16384 bytes is used; a nonzero return
        // from getpwuid_r, such as ERANGE for a buffer too small, gives none.
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        struct passwd entry {};
        struct passwd* result = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result ||
            !result->pw_dir)
            return std::nullopt;
        return std::string(result->pw_dir);
    };
    std::error_code error;
    // When the link cannot be read, executable stays empty and resourcesFolder skips the installed
    // copy.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) sources.executable = executable;
#ifdef ZIBBLE_BUILD_RESOURCES
    sources.buildResources = ZIBBLE_BUILD_RESOURCES;
#endif
#ifdef ZIBBLE_INSTALL_DATADIR
    sources.installDataFolder = ZIBBLE_INSTALL_DATADIR;
#else
    sources.installDataFolder = "share";
#endif
    sources.readFile = [](const fs::path& path) { return readRegularFile(path); };
    return sources;
}

Folders foldersFromEnvironment() {
    return foldersFrom(processFolderSources());
}

// Makes each missing ancestor first with mode 0700, narrowed by the umask, and leaves folders that
// already exist as they are. EEXIST is accepted when the folder appears between the check and
// mkdir; the final test still fails if that name is not a folder. The parent != folder test stops
// the recursion at "/".
bool createPrivateFolder(const fs::path& folder) {
    if (folder.empty()) return false;
    std::error_code error;
    if (fs::is_directory(folder, error)) return true;
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !createPrivateFolder(parent)) return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return fs::is_directory(folder, error);
}

}  // namespace zibble
