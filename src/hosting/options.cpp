/*
 * Turns the arguments after the program name into Options, picks the launch mode from them and
 * supplies the help text. parseOptions walks the arguments once, left to right, setting one field
 * per recognised option. launchMode then reads only renderPath, help and version, so the other
 * flags matter only in normal mode.
 */
#include "hosting/options.h"

namespace zibble {

Options parseOptions(std::span<const std::string> arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--render") {
            // The path is the next argument whatever it looks like, so it is not read as an option.
            if (i + 1 < arguments.size() && !options.renderPath) {
                options.renderPath = arguments[i + 1];
                ++i;
            }
        } else if (argument == "--zibble-only") {
            options.zibbleOnly = true;
        } else if (argument == "--demo") {
            options.demo = true;
        } else if (argument == "--demo-all") {
            options.demoAll = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        }
    }
    return options;
}

LaunchMode launchMode(const Options& options) {
    // Checks run in precedence order, so "--version --help" gives help, and a render path wins
    // even alongside --help.
    if (options.renderPath) return LaunchMode::render;
    if (options.help) return LaunchMode::help;
    if (options.version) return LaunchMode::version;
    return LaunchMode::normal;
}

std::string usageText() {
    return "Usage: zibblebot-touchbar [OPTION]...\n"
           "Shows the Zibble Bot and the Mornix guy in a small always-on-top strip.\n"
           "\n"
           "  --zibble-only    show only the Zibble Bot (also: ZibbleOnly=true in settings.ini)\n"
           "  --demo           both characters play through their repertoire at start\n"
           "  --demo-all       the Mornix guy plays his demo reel with every look\n"
           "  --render PATH    write a sprite sheet of every Zibble Bot clip to PATH as PNG and exit\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Settings: $XDG_CONFIG_HOME/zibblebot-touchbar/settings.ini, group [Defaults].\n"
           "Logs: $XDG_STATE_HOME/zibblebot-touchbar/.\n"
           "Clips: $ZIBBLEBOT_RESOURCES/frames/ when ZIBBLEBOT_RESOURCES is set.\n";
}

}  // namespace zibble
