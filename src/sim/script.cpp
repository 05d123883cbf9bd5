/*
 * Turns the text of a simulation script into timed events and builds the script part of the help
 * text. parseScript splits the text into lines, reads each line's leading time with parseSeconds,
 * then hands the verb and the rest of the line to parseEvent, which reports an event, a problem or
 * a warning through EventResult. Times are kept as whole nanoseconds, so equal and ordered times
 * compare exactly. The help text lists the signal words through wordList, from the same prefixes
 * and word lists that isListenedFor checks posts against.
 */
#include "sim/script.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <span>

#include "hosting/signal_transport.h"

namespace zibble::sim {

namespace {

constexpr std::int64_t nanosPerSecond = 1'000'000'000;
// Virtual time a script may span; longer runs would take the simulator minutes.
constexpr std::int64_t maxRunSeconds = 31 * 24 * 3600;
// Prefix of the Zibble Bot's signal names, used both to check posted names and to list them in the
// help text.
constexpr std::string_view zibbleSignalPrefix = "com.zibblebottouchbar.";

// Line feeds are not spaces here: parseScript splits on them before any word is taken, and
// trimming a carriage return lets lines ending in CR LF parse like LF ones.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimStart(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view trimEnd(std::string_view text) {
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Cuts the first word off text; text keeps what follows it, leading spaces included.
std::string_view takeWord(std::string_view& text) {
    // Example: for "  write a.txt hi" the word is "write" and text becomes " a.txt hi"; keeping
    // the leading space is what lets the write verb preserve the spacing of its text.
    text = trimStart(text);
    std::size_t end = 0;
    while (end < text.size() && !isSpace(text[end]))
        ++end;
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// The words of text up to a comment: a "#" that starts a word.
std::vector<std::string_view> wordsBeforeComment(std::string_view text) {
    std::vector<std::string_view> words;
    for (;;) {
        const std::string_view word = takeWord(text);
        // An empty word means the text is used up; a word starting with "#" ends the words, so
        // "post x#y" keeps "x#y" but "post x #y" keeps only "x".
        if (word.empty() || word.front() == '#') return words;
        words.push_back(word);
    }
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    // The digit check rejects signs, spaces and empty text before from_chars runs; from_chars then
    // fails on values beyond int64, such as twenty nines, so those return none too.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Whether the running characters listen for name.
bool isListenedFor(std::string_view name) {
    // A name matches when it begins with the prefix and what follows equals one listed word
    // exactly; com.zibblebottouchbar.working matches only if working is among the Zibble Bot's
    // words.
    const auto matches = [name](std::string_view prefix, const auto& words) {
        if (!name.starts_with(prefix)) return false;
        return std::find(words.begin(), words.end(), name.substr(prefix.size())) != words.end();
    };
    return matches(zibbleSignalPrefix, zibbleSignalWords) || matches(mornixSignalPrefix, mornixSignalWords);
}

// A path that stays inside the home folder: relative, naming a file, without "." or ".." parts.
std::optional<std::string> homePathProblem(std::string_view text) {
    // text is never empty here because parseEvent refuses an empty path first; the first problem
    // found is returned as a message, and none when the path passes these checks.
    if (text.front() == '/')
        return "PATH must be relative to the home folder, not absolute: " + std::string(text);
    if (text.back() == '/') return "PATH must name a file, not a folder: " + std::string(text);
    const std::filesystem::path path(text);
    // Iterating a filesystem path yields its parts, so "a/../b" yields ".." and is refused, while
    // a name such as "a..b" is a single part and passes.
    for (const auto& part : path) {
        if (part == "..") return "PATH must stay inside the home folder (no \"..\"): " + std::string(text);
    }
    return std::nullopt;
}

// The outcome of parsing one event: event is set on success, problem holds the message otherwise,
// and a warning may accompany a success.
struct EventResult {
    std::optional<ScriptEvent> event;
    std::string problem;
    std::string warning;
};

EventResult failed(std::string problem) {
    return EventResult{std::nullopt, std::move(problem), {}};
}

EventResult parsed(ScriptEvent event) {
    return EventResult{std::move(event), {}, {}};
}

// For verbs that take nothing: any word after the verb other than a comment fails the line.
EventResult expectNoArguments(std::string_view verb, const std::vector<std::string_view>& arguments,
                              ScriptEvent event) {
    if (!arguments.empty()) return failed("'" + std::string(verb) + "' takes no arguments");
    return parsed(std::move(event));
}

// make builds the event from the switch; the callers pass captureless lambdas, which convert to
// this function pointer.
EventResult onOff(std::string_view verb, const std::vector<std::string_view>& arguments,
                  ScriptEvent (*make)(Switch)) {
    if (arguments.size() == 1 && arguments[0] == "on") return parsed(make(Switch::on));
    if (arguments.size() == 1 && arguments[0] == "off") return parsed(make(Switch::off));
    return failed("expected '" + std::string(verb) + " on' or '" + std::string(verb) + " off'");
}

// The event of one line, given its verb and the text after the verb.
EventResult parseEvent(std::string_view verb, std::string_view rest) {
    if (verb == "write") {
        // The text is the rest of the line: a "#" in it is text, not a comment.
        const std::string_view path = takeWord(rest);
        if (path.empty()) return failed("expected 'write PATH TEXT...'");
        if (auto problem = homePathProblem(path)) return failed(*problem);
        std::string_view text = rest;
        // Only one space is dropped: "0 write f  a" writes " a", and a path with nothing after it
        // writes empty text.
        if (!text.empty()) text.remove_prefix(1);  // the one space that separates PATH from TEXT
        return parsed(WriteFile{std::filesystem::path(path), unescapeText(text)});
    }

    const std::vector<std::string_view> arguments = wordsBeforeComment(rest);
    if (verb == "post") {
        if (arguments.size() != 1) return failed("expected 'post NAME', e.g. post com.mornixtouchbar.read");
        EventResult result = parsed(PostSignal{std::string(arguments[0])});
        // An unknown name still parses; the warning is kept with its line number and the run goes
        // ahead.
        if (!isListenedFor(arguments[0]))
            result.warning = "neither character listens for '" + std::string(arguments[0]) + "'";
        return result;
    }
    if (verb == "lock") return expectNoArguments(verb, arguments, SystemHappening{SystemEvent::screenLocked});
    if (verb == "unlock")
        return expectNoArguments(verb, arguments, SystemHappening{SystemEvent::screenUnlocked});
    if (verb == "wake") return expectNoArguments(verb, arguments, SystemHappening{SystemEvent::didWake});
    if (verb == "screens-wake")
        return expectNoArguments(verb, arguments, SystemHappening{SystemEvent::screensDidWake});
    if (verb == "tap") {
        if (arguments.size() == 1 && arguments[0] == "zibble") return parsed(Tap{Character::zibbleBot});
        if (arguments.size() == 1 && arguments[0] == "mornix") return parsed(Tap{Character::mornixGuy});
        return failed("expected 'tap zibble' or 'tap mornix'");
    }
    if (verb == "input") return expectNoArguments(verb, arguments, UserInput{});
    if (verb == "idle") {
        // Any argument count other than one, or a malformed number, fails; the whole nanoseconds
        // are turned back into seconds as a double for IdleFor.
        const auto nanos = arguments.size() == 1 ? parseSeconds(arguments[0]) : std::nullopt;
        if (!nanos) return failed("expected 'idle SECONDS' with a decimal number of seconds, e.g. idle 200");
        return parsed(IdleFor{static_cast<double>(*nanos) / nanosPerSecond});
    }
    if (verb == "frontmost") {
        if (arguments.size() != 1) return failed("expected 'frontmost APPID' or 'frontmost none'");
        if (arguments[0] == "none") return parsed(Frontmost{std::nullopt});
        // Any other single word is taken as the application id without further checks.
        return parsed(Frontmost{AppId(arguments[0])});
    }
    if (verb == "video") {
        if (arguments.empty()) return failed("expected 'video ID...' or 'video none'");
        // none alone clears the claims; otherwise every argument must be a whole number, and
        // repeated ids collapse into one because claims.ids is a set.
        if (arguments.size() == 1 && arguments[0] == "none") return parsed(VideoClaims{});
        VideoClaims claims;
        for (std::string_view argument : arguments) {
            const auto id = parseWholeNumber(argument);
            if (!id) return failed("a video id must be a whole number: '" + std::string(argument) + "'");
            claims.ids.insert(*id);
        }
        return parsed(claims);
    }
    if (verb == "mic") {
        if (arguments.size() == 1 && arguments[0] == "other")
            return parsed(Microphone{MicrophoneUser::otherApp});
        if (arguments.size() == 1 && arguments[0] == "assistant")
            return parsed(Microphone{MicrophoneUser::assistant});
        if (arguments.size() == 1 && arguments[0] == "none") return parsed(Microphone{MicrophoneUser::none});
        return failed("expected 'mic other', 'mic assistant' or 'mic none'");
    }
    if (verb == "sound") return onOff(verb, arguments, [](Switch s) -> ScriptEvent { return Sound{s}; });
    if (verb == "download")
        return onOff(verb, arguments, [](Switch s) -> ScriptEvent { return Download{s}; });
    if (verb == "battery") {
        if (arguments.size() == 1 && arguments[0] == "none") return parsed(Battery{std::nullopt});
        const auto percent = arguments.size() == 1 ? parseWholeNumber(arguments[0]) : std::nullopt;
        // parseWholeNumber already refuses negative numbers, so only the upper bound needs
        // checking: 100 passes, 101 fails.
        if (!percent || *percent > 100)
            return failed("expected 'battery PERCENT' (0 to 100) or 'battery none'");
        return parsed(Battery{static_cast<int>(*percent)});
    }
    if (verb == "end") return expectNoArguments(verb, arguments, End{});
    return failed("unknown event '" + std::string(verb) + "' (see --help for the events)");
}

}  // namespace

std::optional<std::int64_t> parseSeconds(std::string_view text) {
    // Example: "12.5" splits into whole "12" and fraction "5"; 12 s is 12000000000 ns, the
    // one-digit fraction is scaled by 10^8 to 500000000, giving 12500000000.
    const std::size_t point = text.find('.');
    // With no point, npos makes whole the entire text; an empty whole part, as in ".5", fails
    // parseWholeNumber.
    const std::string_view whole = text.substr(0, point);
    const auto seconds = parseWholeNumber(whole);
    // The bound keeps the whole seconds in nanoseconds plus a fraction below one second within
    // int64: the largest accepted whole is the int64 maximum divided by 10^9, less one.
    if (!seconds || *seconds > std::numeric_limits<std::int64_t>::max() / nanosPerSecond - 1)
        return std::nullopt;
    std::int64_t nanos = *seconds * nanosPerSecond;
    if (point == std::string_view::npos) return nanos;
    const std::string_view fraction = text.substr(point + 1);
    // "12." has an empty fraction and fails; more than nine digits would be finer than a
    // nanosecond and fails too.
    if (fraction.empty() || fraction.size() > 9) return std::nullopt;
    const auto digits = parseWholeNumber(fraction);
    if (!digits) return std::nullopt;
    std::int64_t scale = 1;
    // scale pads the fraction to nine digits: "25" becomes 25 times 10^7, that is 250000000 ns.
    for (std::size_t i = fraction.size(); i < 9; ++i)
        scale *= 10;
    return nanos + *digits * scale;
}

std::string unescapeText(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    // Escapes are read left to right, so a doubled backslash followed by n yields a backslash and
    // a letter n; a lone backslash at the end, or before any other character, is copied as it is.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            result += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

ParsedScript parseScript(std::string_view text) {
    ParsedScript script;
    // On any problem the lines collected so far are discarded, so lines is empty whenever error is
    // set; warnings gathered before the problem stay.
    const auto fail = [&script](int lineNumber, std::string message) {
        script.lines.clear();
        script.error = ScriptError{lineNumber, std::move(message)};
        return script;
    };

    int lineNumber = 0;
    // previous holds the last accepted time; starting at 0 restricts nothing, since parseSeconds
    // never returns a negative value.
    std::int64_t previous = 0;
    bool ended = false;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a newline; then all the remaining text is taken and the loop
        // ends.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++lineNumber;

        line = trimEnd(line);
        std::string_view rest = trimStart(line);
        // Blank and comment lines are skipped before the ended check, so comments may follow the
        // end line; only an event after it is an error.
        if (rest.empty() || rest.front() == '#') continue;
        if (ended) return fail(lineNumber, "nothing may follow the 'end' line");

        const std::string_view time = takeWord(rest);
        const auto at = parseSeconds(time);
        if (!at)
            return fail(lineNumber, "a line starts with the virtual second as a decimal number, not '" +
                                        std::string(time) + "'");
        // The limit is 2678400 s, that is 2678400000000000 ns, well within int64.
        if (*at > maxRunSeconds * nanosPerSecond)
            return fail(lineNumber, "time " + std::string(time) + " is past the longest run, " +
                                        std::to_string(maxRunSeconds) + " s (31 days)");
        // Equal times are allowed, so several lines may share a second and keep their written
        // order.
        if (*at < previous)
            return fail(lineNumber, "time " + std::string(time) + " is before the previous line's");
        previous = *at;

        const std::string_view verb = takeWord(rest);
        // A time followed only by a comment, such as "5 # note", has no event and fails.
        if (verb.empty() || verb.front() == '#') return fail(lineNumber, "an event must follow the time");
        EventResult result = parseEvent(verb, rest);
        if (!result.event) return fail(lineNumber, result.problem);
        if (!result.warning.empty()) script.warnings.push_back({lineNumber, result.warning});
        // ended follows the latest line, and the check above refuses any event after an End, so an
        // End can only be the last line kept.
        ended = std::holds_alternative<End>(*result.event);
        script.lines.push_back(ScriptLine{lineNumber, *at, std::move(*result.event)});
    }
    if (!ended)
        return fail(std::max(lineNumber, 1), "the script must end with an 'end' line, e.g. '600 end'");
    return script;
}

namespace {

// The words of one character's signals, wrapped for the help text.
std::string wordList(std::string_view prefix, std::span<const std::string_view> words) {
    // Each wrapped line stays within 100 characters: a word that would pass that limit starts a
    // new line indented by five spaces, and every word but the last carries a trailing comma.
    std::string text = "    " + std::string(prefix) + " +";
    std::size_t lineLength = text.size();
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string word = " " + std::string(words[i]) + (i + 1 < words.size() ? "," : "");
        if (lineLength + word.size() > 100) {
            text += "\n     ";
            lineLength = 5;
        }
        text += word;
        lineLength += word.size();
    }
    return text + "\n";
}

}  // namespace

// The signal list inside the help is built at call time from the same word lists isListenedFor
// uses, so the help and the post warnings agree.
std::string scriptFormatHelp() {
    return R"(Script: one event per line; "#" starts a comment, blank lines are skipped. Every line starts
with the virtual second at which it happens (a decimal number such as 12 or 12.5, not before the
previous line's, at most 2678400: 31 days), then the event:
  post NAME              the signal NAME arrives on the bus, as from zibblebot-post NAME,
                         e.g. post com.mornixtouchbar.read or post com.zibblebottouchbar.working
                         The names the characters listen for:
)" + wordList(zibbleSignalPrefix, zibbleSignalWords) +
           wordList(mornixSignalPrefix, mornixSignalWords) +
           R"(  lock | unlock          the screen is locked or unlocked
  wake | screens-wake    the machine wakes from sleep; the displays wake
  tap zibble | tap mornix
                         a tap on that character
  input                  the user touches keyboard or mouse: idle seconds restart from 0
  idle SECONDS           the user has been idle SECONDS now (idle time grows with virtual time;
                         at the start it is 0)
  frontmost APPID | frontmost none
                         the frontmost application (a desktop-file id)
  video ID... | video none
                         the ids (whole numbers) of the claims that keep the display awake for
                         playing video; new ids mean another video
  mic other | mic assistant | mic none
                         which kind of program uses the microphone (another app: a call; the
                         assistant's desktop app: dictation)
  sound on | sound off   another app plays sound
  download on | download off
                         a partial download (.part) sits in the downloads folder
  battery PERCENT | battery none
                         the battery's charge (0 to 100), or no battery
  write PATH TEXT...     writes TEXT (the rest of the line; \n is a line break, \\ a backslash)
                         to PATH, relative to the home folder (absolute paths and ".." are
                         refused), creating its folders, e.g.
                         write .mornix/touchbar-limits.json {"5h":{"used":91.5,"resets_at":1781524800}}
                         A "#" in TEXT is text, not a comment.
  end                    run to this second and stop (required as the last line)
Lines at second 0 that set the machine's state (input, idle, frontmost, video, mic, sound, download,
battery, write) are in place before the characters start; everything else at second 0 comes just after
their start. Lines at the same second happen in the order written.
A malformed line stops the run before anything plays: SCRIPT:LINE: message on stderr, exit status 2.

The Mornix guy polls the machine every 1.5 s (video, microphone, sound, downloads, birthday) and every
15 s (usage files, battery), and some probes wait before they count: a call after more than 3 s of
microphone use, music after more than 6 s of sound, and a video, call or music ends after 5 to 8 s
without. Files he reads under the home folder: .mornix/touchbar-limits.json,
.mornix/touchbar-limit-hit.json, .config/Mornix/plan-usage-history.json, .mornix/touchbar-birthday.txt;
the logs are written to .local/state/zibblebot-touchbar/ there.
)";
}

}  // namespace zibble::sim
