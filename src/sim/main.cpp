// zibblebot-sim: both characters headless on a virtual clock, driven by a script of timed events.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "sim/script.h"
#include "sim/sim_options.h"
#include "sim/simulation.h"
#include "util/folders.h"

namespace {

constexpr const char* programName = "zibblebot-sim";
// Exit 2 for a bad command line or script, 1 for a failure while running or in its surroundings.
constexpr int usageError = 2;
constexpr int runError = 1;

int usage(const std::string& problem) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", programName, problem.c_str(),
                 programName);
    return usageError;
}

// The script's text; none when it cannot be read.
std::optional<std::string> readScript(const std::string& name) {
    // "-" reads standard input. Only a hard stream error fails, so empty input gives an empty
    // script.
    if (name == "-") {
        std::ostringstream text;
        text << std::cin.rdbuf();
        if (std::cin.bad()) return std::nullopt;
        return text.str();
    }
    std::error_code error;
    // A directory is reported as unreadable rather than opened. If its status cannot be checked,
    // the open below decides.
    if (std::filesystem::is_directory(name, error)) return std::nullopt;
    std::ifstream file(name, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // bad(), not fail(): reaching the end of the file is not an error.
    if (file.bad()) return std::nullopt;
    return text;
}

// A new private folder under the temporary folder; empty when none could be made.
std::filesystem::path makeTemporaryHome() {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return {};
    std::string pattern = (temporary / "zibblebot-sim.XXXXXX").string();
    // mkdtemp replaces XXXXXX in the buffer and creates the folder, so pattern then holds the new
    // path.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    // With argc 0 the argument list is empty rather than starting past argv.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const zibble::sim::SimOptionsResult parsed = zibble::sim::parseSimOptions(arguments);
    if (!parsed.error.empty()) return usage(parsed.error);
    const zibble::sim::SimOptions& options = parsed.options;
    if (options.help) {
        std::fputs(zibble::sim::simUsageText().c_str(), stdout);
        // The exit status reports whether the text actually reached stdout, for example 1 when the
        // pipe is closed.
        return std::fflush(stdout) == 0 ? 0 : runError;
    }
    if (options.version) {
        std::puts("zibblebot-sim " ZIBBLE_VERSION);
        return std::fflush(stdout) == 0 ? 0 : runError;
    }

    const std::string scriptName = options.script == "-" ? "<stdin>" : options.script;
    const std::optional<std::string> text = readScript(options.script);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read the script %s\n", programName, scriptName.c_str());
        return usageError;
    }
    const zibble::sim::ParsedScript script = zibble::sim::parseScript(*text);
    if (script.error) {
        std::fprintf(stderr, "%s:%d: %s\n", scriptName.c_str(), script.error->lineNumber,
                     script.error->message.c_str());
        return usageError;
    }
    // Warnings are printed as file:line and do not stop the run.
    for (const zibble::sim::ScriptError& warning : script.warnings)
        std::fprintf(stderr, "%s:%d: warning: %s\n", scriptName.c_str(), warning.lineNumber,
                     warning.message.c_str());

    std::filesystem::path home;
    bool temporaryHome = false;
    // A given home is kept after the run; only a temporary one is removed.
    if (options.home) {
        home = *options.home;
        if (!zibble::createPrivateFolder(home)) {
            std::fprintf(stderr, "%s: cannot use %s as the home folder\n", programName, home.c_str());
            return runError;
        }
    } else {
        home = makeTemporaryHome();
        if (home.empty()) {
            std::fprintf(stderr, "%s: cannot make a temporary home folder\n", programName);
            return runError;
        }
        temporaryHome = true;
    }

    const int status = zibble::sim::runSimulation(options, script, home, scriptName, stdout, stderr);

    // The temporary home is removed whatever the run's status. A failure to remove it is reported
    // but does not change the exit status.
    if (temporaryHome) {
        std::error_code error;
        std::filesystem::remove_all(home, error);
        if (error)
            std::fprintf(stderr, "%s: cannot remove the temporary home %s: %s\n", programName, home.c_str(),
                         error.message().c_str());
    }
    return status;
}
