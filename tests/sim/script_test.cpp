/*
 * Tests for parseScript, which turns simulator script text into timed events, and for
 * parseSimOptions, which reads the simulator's command line. Each script line is a decimal time in
 * seconds, stored as int64 nanoseconds, followed by an event and its arguments. Times must never
 * decrease, and the script must finish with an end line. On the first bad line the parser reports
 * that line's number and a message and keeps no lines. Post lines naming an unknown signal only
 * add warnings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/script.h"
#include "sim/sim_options.h"

namespace zibble::sim {
namespace {

// Nanoseconds per second, the unit of ScriptLine times.
constexpr std::int64_t second = 1'000'000'000;

ParsedScript parseWithEnd(const std::string& lines) {
    return parseScript(lines + "\n2678400 end\n");
}

struct GoodLine {
    std::string line;
    std::int64_t atNanos;
    ScriptEvent event;
};

// A time takes up to nine decimal places. 1.5 becomes 1'500'000'000 ns and 0.000000001 becomes 1
// ns. 2678400 equals the end's time, which passes because only an earlier time is refused.
TEST(ScriptParser, ReadsEveryEvent) {
    const std::vector<GoodLine> cases{
        {"0 post com.mornixtouchbar.read", 0, PostSignal{"com.mornixtouchbar.read"}},
        {"1.5 lock", 1'500'000'000, SystemHappening{SystemEvent::screenLocked}},
        {"2 unlock", 2 * second, SystemHappening{SystemEvent::screenUnlocked}},
        {"3 wake", 3 * second, SystemHappening{SystemEvent::didWake}},
        {"3 screens-wake", 3 * second, SystemHappening{SystemEvent::screensDidWake}},
        {"4 tap zibble", 4 * second, Tap{Character::zibbleBot}},
        {"4 tap mornix", 4 * second, Tap{Character::mornixGuy}},
        {"5 input", 5 * second, UserInput{}},
        {"5 idle 200.25", 5 * second, IdleFor{200.25}},
        {"6 frontmost org.example.Editor", 6 * second, Frontmost{"org.example.Editor"}},
        {"6 frontmost none", 6 * second, Frontmost{std::nullopt}},
        {"7 video 12 7 12", 7 * second, VideoClaims{{7, 12}}},
        {"7 video none", 7 * second, VideoClaims{}},
        {"8 mic other", 8 * second, Microphone{MicrophoneUser::otherApp}},
        {"8 mic assistant", 8 * second, Microphone{MicrophoneUser::assistant}},
        {"8 mic none", 8 * second, Microphone{MicrophoneUser::none}},
        {"9 sound on", 9 * second, Sound{Switch::on}},
        {"9 download off", 9 * second, Download{Switch::off}},
        {"10 battery 0", 10 * second, Battery{0}},
        {"10 battery 100", 10 * second, Battery{100}},
        {"10 battery none", 10 * second, Battery{std::nullopt}},
        // Comments after the event, tabs and a carriage return are allowed.
        {"\t11\tlock   # the user walks away\r", 11 * second, SystemHappening{SystemEvent::screenLocked}},
        {"0.000000001 input", 1, UserInput{}},
        {"2678400 input", 2'678'400 * second, UserInput{}},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        const ParsedScript script = parseWithEnd(c.line);
        // The streamed message is evaluated only when the assertion fails, that is, only when
        // error is set and can be dereferenced.
        ASSERT_FALSE(script.error) << script.error->message;
        ASSERT_EQ(script.lines.size(), 2u);
        EXPECT_EQ(script.lines[0], (ScriptLine{1, c.atNanos, c.event}));
    }
}

// After the path, the rest of the line is kept: # starts no comment. Escapes are decoded, so a
// backslash-n in the text becomes a newline and a doubled backslash becomes one. With no text
// after the path, the content is empty.
TEST(ScriptParser, WriteKeepsTheRestOfTheLineAsText) {
    const ParsedScript script = parseWithEnd(
        R"(0 write .mornix/touchbar-limits.json {"5h":{"used":91.5}} # not a comment\nnext \\n)");
    ASSERT_FALSE(script.error) << script.error->message;
    EXPECT_EQ(script.lines[0].event,
              ScriptEvent(WriteFile{".mornix/touchbar-limits.json",
                                    "{\"5h\":{\"used\":91.5}} # not a comment\nnext \\n"}));
    EXPECT_EQ(parseWithEnd("0 write notes.txt").lines[0].event, ScriptEvent(WriteFile{"notes.txt", ""}));
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    const ParsedScript script = parseScript("# a scenario\n\n   \n  # indented comment\n5 input\n5 end");
    ASSERT_FALSE(script.error);
    ASSERT_EQ(script.lines.size(), 2u);
    EXPECT_EQ(script.lines[0].lineNumber, 5);
    EXPECT_EQ(script.lines[1], (ScriptLine{6, 5 * second, End{}}));
}

struct BadScript {
    std::string text;
    int line;
    std::string messagePart;
};

// Times are plain decimals: no sign, exponent or bare trailing point, at most nine fraction
// digits, and no overflow. A write path must be relative and stay inside the home folder after ..
// is resolved. It must also not end in a slash.
TEST(ScriptParser, StopsAtTheFirstMalformedLine) {
    const std::vector<BadScript> cases{
        {"0 input\nsoon lock\n9 end", 2, "decimal number"},
        {"-1 lock\n9 end", 1, "decimal number"},
        {"1e3 lock\n9 end", 1, "decimal number"},
        {"1. lock\n9 end", 1, "decimal number"},
        {"1.0000000001 lock\n9 end", 1, "decimal number"},
        {"99999999999999999999 lock\n9 end", 1, "decimal number"},
        {"5 input\n4 lock\n9 end", 2, "before the previous"},
        {"2678401 end", 1, "past the longest run"},
        {"5\n9 end", 1, "event must follow"},
        {"5 # nothing\n9 end", 1, "event must follow"},
        {"5 jump\n9 end", 1, "unknown event 'jump'"},
        {"5 lock now\n9 end", 1, "takes no arguments"},
        {"5 post\n9 end", 1, "post NAME"},
        {"5 post a b\n9 end", 1, "post NAME"},
        {"5 tap both\n9 end", 1, "tap zibble"},
        {"5 idle\n9 end", 1, "idle SECONDS"},
        {"5 idle -3\n9 end", 1, "idle SECONDS"},
        {"5 frontmost\n9 end", 1, "frontmost APPID"},
        {"5 video\n9 end", 1, "video ID"},
        {"5 video 3 x\n9 end", 1, "whole number: 'x'"},
        {"5 video 1.5\n9 end", 1, "whole number"},
        {"5 mic loud\n9 end", 1, "mic other"},
        {"5 sound yes\n9 end", 1, "sound on"},
        {"5 download\n9 end", 1, "download on"},
        {"5 battery 101\n9 end", 1, "0 to 100"},
        {"5 battery low\n9 end", 1, "0 to 100"},
        {"5 write\n9 end", 1, "write PATH"},
        {"5 write /etc/passwd x\n9 end", 1, "not absolute"},
        {"5 write ../outside x\n9 end", 1, "inside the home folder"},
        {"5 write .mornix/../../outside x\n9 end", 1, "inside the home folder"},
        {"5 write .mornix/ x\n9 end", 1, "not a folder"},
        {"5 end now", 1, "takes no arguments"},
        {"5 end\n6 input", 2, "nothing may follow"},
        {"5 input", 1, "must end with an 'end' line"},
        {"# only a comment\n", 1, "must end with an 'end' line"},
        {"", 1, "must end with an 'end' line"},
    };
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedScript script = parseScript(c.text);
        ASSERT_TRUE(script.error);
        EXPECT_EQ(script.error->lineNumber, c.line);
        EXPECT_NE(script.error->message.find(c.messagePart), std::string::npos) << script.error->message;
        // A failed parse keeps no lines at all, not even the valid ones before the error.
        EXPECT_TRUE(script.lines.empty());
    }
}

TEST(ScriptParser, WarnsOfSignalsNobodyListensFor) {
    const ParsedScript script =
        parseScript("0 post com.mornixtouchbar.read\n1 post com.mornixtouchbar.reed\n2 post read\n3 end\n");
    ASSERT_FALSE(script.error);
    ASSERT_EQ(script.warnings.size(), 2u);
    EXPECT_EQ(script.warnings[0].lineNumber, 2);
    EXPECT_EQ(script.warnings[1].lineNumber, 3);
    EXPECT_EQ(script.lines.size(), 4u);  // they still run: a bus carries any name
}

// Options take their value either after an equals sign or as the next argument. A single
// positional argument is the script. A lone - is accepted as a script, and -- ends option parsing
// so a name starting with dashes is taken as the script.
TEST(SimOptions, ReadsTheCommandLine) {
    const std::vector<std::string> arguments{"--seed",     "7",      "--start=2026-12-31T23:30:00",
                                             "--home",     "/tmp/h", "--zibble-only",
                                             "--demo-all", "run.sim"};
    const SimOptionsResult result = parseSimOptions(arguments);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.options.seed, 7u);
    EXPECT_EQ(result.options.start.year, 2026);
    EXPECT_EQ(result.options.start.hour, 23);
    EXPECT_EQ(result.options.start.minute, 30);
    EXPECT_EQ(result.options.home, std::filesystem::path("/tmp/h"));
    EXPECT_TRUE(result.options.zibbleOnly);
    EXPECT_TRUE(result.options.demoAll);
    // --demo-all sets only demoAll; demo stays false.
    EXPECT_FALSE(result.options.demo);
    EXPECT_EQ(result.options.script, "run.sim");

    const std::vector<std::string> standardInput{"-"};
    EXPECT_EQ(parseSimOptions(standardInput).options.script, "-");
    const std::vector<std::string> dashedScript{"--", "--odd-name.sim"};
    EXPECT_EQ(parseSimOptions(dashedScript).options.script, "--odd-name.sim");
}

// Refused in order: no script, two scripts, a seed that is not a number or is negative, and a
// missing seed value. Then a start with a space instead of T, month 13, hour 24, an empty home,
// and an unknown option.
TEST(SimOptions, RefusesWhatItCannotUse) {
    const std::vector<std::vector<std::string>> cases{
        {},
        {"a.sim", "b.sim"},
        {"--seed", "x", "a.sim"},
        {"--seed", "-1", "a.sim"},
        {"--seed"},
        {"--start", "2026-06-15 12:00:00", "a.sim"},
        {"--start", "2026-13-01T12:00:00", "a.sim"},
        {"--start", "2026-06-15T24:00:00", "a.sim"},
        {"--home=", "a.sim"},
        {"--speed", "a.sim"},
    };
    for (const auto& arguments : cases) {
        // The arguments are joined only to label a failing case in the trace.
        std::string joined;
        for (const auto& argument : arguments)
            joined += argument + " ";
        SCOPED_TRACE(joined);
        EXPECT_NE(parseSimOptions(arguments).error, "");
    }
}

}  // namespace
}  // namespace zibble::sim
