// zibblebot-post NAME: posts one named signal to the companion on the D-Bus session bus.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "hosting/signal_transport.h"
#include "platform/linux/dbus_connection.h"
#include "platform/linux/dbus_signal_protocol.h"

namespace {

constexpr const char* programName = "zibblebot-post";
// The exit statuses the help text promises: 2 when NAME is missing or unusable, 1 when there is no
// bus or posting fails; success returns 0 directly.
constexpr int usageError = 2;
constexpr int busError = 1;

void printHelp() {
    std::printf(
        "Usage: %s NAME\n"
        "Posts the signal NAME on the D-Bus session bus, where the Zibble Bot Touch Bar companion listens,\n"
        "and exits once the bus has it. A signal has no payload: NAME is a character's prefix followed by a\n"
        "word.\n"
        "\n"
        "Zibble Bot (com.zibblebottouchbar. + word): working, done, attention, limit, error, read, search,\n"
        "  write, command, passed, failed, agents, agentsback, hello\n"
        "Mornix guy (com.mornixtouchbar. + word): working, done, attention, question, limit, type, read,\n"
        "  surf, command, passed, failed, agents, agentsback\n"
        "\n"
        "Examples:\n"
        "  %s com.zibblebottouchbar.working    # the Zibble Bot starts working\n"
        "  %s com.mornixtouchbar.read          # the Mornix guy starts reading\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and exit\n"
        "  --version      show the version and exit\n"
        "\n"
        "Exit status: 0 when the signal was posted, 1 when there is no session bus or it failed, 2 for a\n"
        "missing or unusable NAME. A name the companion does not listen for is posted too, with a warning.\n",
        programName, programName, programName);
}

// Writes the problem and a pointer to --help on stderr and returns the usage status, so callers
// can return its result straight from main.
int usage(const std::string& problem) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", programName, problem.c_str(),
                 programName);
    return usageError;
}

// Whether the companion listens for name; only used to warn about typing mistakes.
bool isListenedFor(std::string_view name) {
    // True when name starts with prefix and the remainder equals one of the words exactly; for
    // example "com.zibblebottouchbar.read" leaves "read", which must appear in the word list.
    const auto matches = [name](std::string_view prefix, const auto& words) {
        if (!name.starts_with(prefix)) return false;
        const std::string_view word = name.substr(prefix.size());
        return std::find(words.begin(), words.end(), word) != words.end();
    };
    return matches("com.zibblebottouchbar.", zibble::zibbleSignalWords) ||
           matches(zibble::mornixSignalPrefix, zibble::mornixSignalWords);
}

}  // namespace

int main(int argc, char** argv) {
    std::string name;
    bool haveName = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Arguments are handled left to right, so whatever comes first decides: "x --help" prints
        // help, while "x y --help" fails on the second name before reaching --help.
        if (!optionsEnded && (argument == "-h" || argument == "--help")) {
            printHelp();
            return 0;
        }
        if (!optionsEnded && argument == "--version") {
            std::printf("%s %s\n", programName, ZIBBLE_VERSION);
            return 0;
        }
        // After "--" every argument, even "--help" or "-x", is taken as the NAME.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is not treated as an option and becomes the NAME.
        if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            return usage("unknown option '" + std::string(argument) + "'");
        }
        if (haveName) return usage("expects exactly one NAME, got more");
        name = argument;
        haveName = true;
    }
    if (!haveName) return usage("missing NAME, such as com.zibblebottouchbar.working");
    // An unusable name ends the program with status 2 before any bus connection is made.
    if (const std::string problem = zibble::signalNameProblem(name); !problem.empty()) {
        return usage("cannot post this NAME: " + problem);
    }

    std::string error;
    // Connecting comes before the listen check, so without a bus no warning about the name is
    // printed.
    const zibble::BusConnection bus = zibble::connectToBus(G_BUS_TYPE_SESSION, &error);
    if (!bus) {
        std::fprintf(stderr, "%s: no D-Bus session bus to post on: %s\n", programName, error.c_str());
        return busError;
    }
    // An unknown name is only warned about; it is still posted and can still exit 0.
    if (!isListenedFor(name)) {
        std::fprintf(stderr, "%s: warning: the companion does not listen for '%s'; posted anyway\n",
                     programName, name.c_str());
    }
    // postSignal reports failure through its result and fills error with the reason.
    if (!zibble::postSignal(bus.get(), name, &error)) {
        std::fprintf(stderr, "%s: posting failed: %s\n", programName, error.c_str());
        return busError;
    }
    return 0;
}
