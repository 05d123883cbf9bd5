/*
 * Parses the simulator's command line into SimOptions and supplies its usage text. parseSimOptions
 * walks the arguments once: flags set booleans, the three valued options take their value after
 * "=" in the same argument or from the next one, and the single non-option argument is the script.
 * Any problem stops parsing at once with a message in result.error. parseLocalDateTime reads the
 * fixed-width start time, and simUsageText appends the script format from scriptFormatHelp.
 */
#include "sim/sim_options.h"

#include <charconv>
#include <string_view>

#include "sim/script.h"

namespace zibble::sim {

namespace {

// Reads count decimal digits starting at index at; any non-digit gives none. The caller checks the
// text's length first, so the indexes stay inside it.
std::optional<int> digitsAt(const std::string& text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::optional<std::uint64_t> parseSeed(std::string_view text) {
    std::uint64_t value = 0;
    // Signs are refused outright; from_chars then reports values past the uint64 maximum, such as
    // 18446744073709551616, as out of range, and trailing non-digits leave end short of the text's
    // end.
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<LocalDateTime> parseLocalDateTime(const std::string& text) {
    // YYYY-MM-DDTHH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2),
               hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // Each field is checked only against its own range; example: 2026-06-15T12:00:00 yields year
    // 2026, month 6, day 15, hour 12, minute and second 0.
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    LocalDateTime fields;
    fields.year = *year;
    fields.month = *month;
    fields.day = *day;
    fields.hour = *hour;
    fields.minute = *minute;
    fields.second = *second;
    return fields;
}

SimOptionsResult parseSimOptions(std::span<const std::string> arguments) {
    SimOptionsResult result;
    SimOptions& options = result.options;
    bool haveScript = false;
    bool optionsEnded = false;
    // fail returns a copy of result with the message set, together with whatever options were
    // parsed so far.
    const auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        // A lone "-" is not an option, so it becomes the script and means standard input; after
        // "--" every argument is taken as the script, even one starting with "-".
        if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            if (argument == "-h" || argument == "--help") {
                options.help = true;
                continue;
            }
            if (argument == "--version") {
                options.version = true;
                continue;
            }
            if (argument == "--zibble-only") {
                options.zibbleOnly = true;
                continue;
            }
            if (argument == "--demo") {
                options.demo = true;
                continue;
            }
            if (argument == "--demo-all") {
                options.demoAll = true;
                continue;
            }
            // Options with a value: --name VALUE or --name=VALUE.
            std::string name = argument;
            std::optional<std::string> value;
            // Only the first "=" splits, so "--home=a=b" names the folder "a=b"; an "=" with
            // nothing after it gives an empty value rather than taking the next argument.
            if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
                name = argument.substr(0, equals);
                value = argument.substr(equals + 1);
            }
            // Checked before any value is taken, so an unknown option never consumes the argument
            // after it.
            if (name != "--seed" && name != "--start" && name != "--home")
                return fail("unknown option '" + argument + "'");
            if (!value) {
                if (i + 1 >= arguments.size()) return fail("option '" + name + "' needs a value");
                // The next argument is consumed as the value even when it starts with "-", so
                // "--home --demo" uses "--demo" as the folder.
                value = arguments[++i];
            }
            if (name == "--seed") {
                const auto seed = parseSeed(*value);
                if (!seed)
                    return fail("--seed needs a whole number from 0 to 18446744073709551615, not '" + *value +
                                "'");
                options.seed = *seed;
            } else if (name == "--start") {
                const auto start = parseLocalDateTime(*value);
                if (!start)
                    return fail("--start needs a local time such as 2026-06-15T12:00:00, not '" + *value +
                                "'");
                options.start = *start;
            } else {
                if (value->empty()) return fail("--home needs a folder");
                options.home = std::filesystem::path(*value);
            }
            continue;
        }
        // A second non-option argument fails, whether it comes before or after "--".
        if (haveScript) return fail("expects exactly one SCRIPT, got more");
        options.script = argument;
        haveScript = true;
    }
    // Help and version need no script, so "-h" alone parses; a script given alongside them is
    // still kept in the options.
    if (!haveScript && !options.help && !options.version)
        return fail("missing SCRIPT (a file, or - for standard input)");
    return result;
}

std::string simUsageText() {
    return R"(Usage: zibblebot-sim [OPTIONS] SCRIPT
Runs both characters of the Zibble Bot Touch Bar headless on a virtual clock, feeding them the timed
events of SCRIPT (- reads standard input), and prints what they show, one line per event:
  T mornix play NAME dur=D interruptible=yes|no look=LOOK
  T zibble play NAME dur=D interruptible=yes|no
  T zibble log MESSAGE
  T mornix log MESSAGE
T is the virtual second since the start and D the sequence's length, both with three decimals. NAME is
the animation or clip (parts of a joined list are joined with +; "still" is the Zibble Bot's still
picture). LOOK is plain, or a comma list of party, nightcap, headphones, red1 to red3.

Options:
  --seed N        seed of the random choices (default 1); the same seed repeats a run exactly
  --start YYYY-MM-DDTHH:MM:SS
                  the virtual wall clock's start, in the local time zone (TZ)
                  (default 2026-06-15T12:00:00)
  --home DIR      the home folder that the file-reading senses and the logs use (created if missing;
                  default: a new temporary folder, removed at the end)
  --zibble-only   run the Zibble Bot alone
  --demo          both characters play through their repertoire at start
  --demo-all      as --demo, and the Mornix guy shows every look
  -h, --help      show this help and exit
  --version       show the version and exit
Resources come from the usual place: $ZIBBLEBOT_RESOURCES if set.

)" + scriptFormatHelp() +
           R"(
Example (save as work.sim, run zibblebot-sim work.sim):
  # a command fails while the assistant works, then it is done
  0    post com.mornixtouchbar.working
  0    post com.zibblebottouchbar.working
  20   post com.mornixtouchbar.command
  20   post com.zibblebottouchbar.command
  24   post com.mornixtouchbar.failed
  24   post com.zibblebottouchbar.failed
  40   post com.mornixtouchbar.done
  40   post com.zibblebottouchbar.done
  60   end

Exit status: 0 when the script ran to its end, 1 when the run could not go on (a file could not be
written, the home folder could not be made), 2 for a bad command line or a malformed script.
)";
}

}  // namespace zibble::sim
