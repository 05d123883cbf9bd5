/*
 * Builds a temporary folder of desktop files once per process, during static initialisation, and
 * points XDG_DATA_HOME and XDG_DATA_DIRS at it. The folder is removed when the function-local
 * static is destroyed at exit. The two accessors return paths inside it.
 */
#include "desktop_apps_fixture.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace zibble {
namespace {

// Every file starts with the group header and Type=Application, and the body supplies the rest;
// missing parent folders, such as kde/, are created first.
void write(const std::filesystem::path& file, const std::string& body) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[Desktop Entry]\nType=Application\n" << body;
}

struct Applications {
    std::filesystem::path root;
    Applications() {
        // mkdtemp fills in the XXXXXX in place, so it needs the string's own writable buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "zibble-apps.XXXXXX").string();
        root = mkdtemp(pattern.data());
        const std::filesystem::path apps = root / "data" / "applications";
        write(apps / "org.example.Notes.desktop", "Name=Notes\nExec=true\nStartupWMClass=notes-window\n");
        write(apps / "org.example.Plain.desktop", "Name=Plain Editor\nExec=true\n");
        write(apps / "kde" / "legacy.desktop", "Name=Legacy\nExec=true\n");
        write(apps / "org.example.Launcher.desktop",
              "Name=Launcher\nExec=touch " + (root / "launched").string() + "\n");
        write(apps / "broken.desktop", "Name=Broken\nExec=true\nHidden=true\n");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        // XDG_DATA_DIRS names a folder that is never created, which keeps system-wide apps out of
        // every lookup.
        setenv("XDG_DATA_DIRS", (root / "none").c_str(), 1);
    }
    ~Applications() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

// A function-local static, built on first call whichever caller comes first and destroyed at
// program exit, which removes the folder.
Applications& applications() {
    static Applications made;
    return made;
}

// Made while the program loads, before any test asks GIO.
[[maybe_unused]] const bool madeEarly = (applications(), true);

}  // namespace

const std::filesystem::path& fixtureApplications() {
    // Cached on first call, so every caller gets the same path object.
    static const std::filesystem::path apps = applications().root / "data" / "applications";
    return apps;
}

std::filesystem::path launchedMarker() {
    return applications().root / "launched";
}

}  // namespace zibble
