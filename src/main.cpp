// The companion's entry: fixes the settings, reads the command line, and either writes the sprite sheet of
// the Zibble Bot's clips or hands over to the desktop binding's main loop.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hosting/options.h"
#include "hosting/settings.h"
#include "platform/linux/companion.h"
#include "platform/linux/user_defaults.h"
#include "util/folders.h"
#include "zibble/library.h"
#include "zibble/sheet.h"

namespace {

// Render mode: the sheet of every clip to path. Prints "rendered N animations" on success; on failure
// writes why on stderr, leaves no file at path and returns non-zero. Never needs a display.
int render(const std::string& path) {
    const std::filesystem::path resources = zibble::foldersFromEnvironment().resources;
    const zibble::ZibbleLibrary library(resources);
    if (library.clips().empty()) {
        std::fprintf(stderr,
                     "zibblebot-touchbar: no clips found in %s (set ZIBBLEBOT_RESOURCES to the folder that "
                     "holds frames/frames.json); nothing written\n",
                     (resources / "frames").c_str());
        return 1;
    }
    const zibble::SheetResult result = zibble::writeSheet(library, path);
    if (!result.ok) {
        std::fprintf(stderr, "zibblebot-touchbar: cannot write the sheet to %s: %s\n", path.c_str(),
                     result.error.c_str());
        return 1;
    }
    std::printf("rendered %zu animations\n", library.clips().size());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const zibble::Options options = zibble::parseOptions(arguments);

    // The fixed settings first: render mode reads nothing else.
    zibble::setSettings(zibble::Settings{});

    switch (zibble::launchMode(options)) {
        case zibble::LaunchMode::render:
            return render(*options.renderPath);
        case zibble::LaunchMode::help:
            std::fputs(zibble::usageText().c_str(), stdout);
            return 0;
        case zibble::LaunchMode::version:
            std::puts("zibblebot-touchbar " ZIBBLE_VERSION);
            return 0;
        case zibble::LaunchMode::normal:
            break;
    }

    // Normal mode: the options, then the user's stored defaults where no option decides.
    zibble::setSettings(zibble::launchSettings(options, zibble::readUserDefaults()));
    // The logs' folder exists before anything writes a line; the writers never create it.
    zibble::createPrivateFolder(zibble::foldersFromEnvironment().logs);
    // The Zibble Bot controller, the host and the main loop live in the desktop binding.
    return zibble::runCompanion();
}
