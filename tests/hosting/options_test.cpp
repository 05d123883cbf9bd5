/*
 * Tests parseOptions, launchMode, launchSettings and the process-wide settings. Each parse case
 * pairs an argument list with the Options it must give and the LaunchMode picked from those
 * Options. This checks the precedence between modes on parsed values. launchSettings merges the
 * parsed options with stored UserDefaults on top of Settings' fixed values.
 */
#include "hosting/options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosting/settings.h"

namespace zibble {
namespace {

// Holds one argument list, the Options it must parse to, and the mode launchMode then picks.
struct Case {
    std::vector<std::string> arguments;
    Options expected;
    LaunchMode mode;
};

// Builds Options with only renderPath set, the base for the render cases.
Options render(std::string path) {
    Options o;
    o.renderPath = std::move(path);
    return o;
}

TEST(Options, ParsesWholeCaseSensitiveArgumentsWithRenderTakingTheNextOneWhateverItIs) {
    Options zibbleOnly;
    zibbleOnly.zibbleOnly = true;
    Options demoBoth;
    demoBoth.demo = demoBoth.demoAll = true;
    Options demoAll;
    demoAll.demoAll = true;
    Options help;
    help.help = true;
    Options version;
    version.version = true;
    Options renderDemo = render("out.png");
    renderDemo.demo = true;
    Options renderHelp = render("--help");
    Options renderVersion = render("a.png");
    renderVersion.version = renderVersion.help = true;

    // --render takes the next argument whatever it is, and only the first --render counts. Render
    // mode wins over help and version, and help wins over version.
    const std::vector<Case> cases = {
        {{}, {}, LaunchMode::normal},
        {{"--render"}, {}, LaunchMode::normal},  // nothing follows: ignored
        {{"--render", "out.png"}, render("out.png"), LaunchMode::render},
        {{"--render", "--zibble-only"}, render("--zibble-only"), LaunchMode::render},
        {{"--render", "out.png", "--demo"}, renderDemo, LaunchMode::render},
        {{"--render", "first.png", "--render", "second.png"}, render("first.png"), LaunchMode::render},
        {{"--render", "--render", "x"}, render("--render"), LaunchMode::render},
        {{"--zibble-only", "--render", ""},
         [] {
             // An empty path still means render mode, so the mode follows from --render having
             // taken a value, not from the value's text.
             Options o = render("");
             o.zibbleOnly = true;
             return o;
         }(),
         LaunchMode::render},
        {{"--render", "--help"}, renderHelp, LaunchMode::render},
        {{"--help", "--version", "--render", "a.png"}, renderVersion, LaunchMode::render},
        {{"--zibble-only"}, zibbleOnly, LaunchMode::normal},
        {{"--demo-all", "--demo"}, demoBoth, LaunchMode::normal},
        {{"--demo-all"}, demoAll, LaunchMode::normal},
        {{"--help"}, help, LaunchMode::help},
        {{"-h"}, help, LaunchMode::help},
        {{"--version"}, version, LaunchMode::version},
        {{"--version", "--help"},
         [] {
             Options o;
             o.help = o.version = true;
             return o;
         }(),
         LaunchMode::help},
        // Other spellings, attached values and unknown arguments are ignored.
        {{"--Zibble-Only", "--DEMO", "--render=out.png", "--zibble-only=1", "-render", "render", "extra"},
         {},
         LaunchMode::normal},
    };
    for (const Case& c : cases) {
        // Brackets make empty arguments visible in failure messages.
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += "[" + a + "] ";
        const Options parsed = parseOptions(c.arguments);
        EXPECT_EQ(parsed, c.expected) << shown;
        EXPECT_EQ(launchMode(parsed), c.mode) << shown;
    }
}

TEST(LaunchSettings, TheOptionWinsOverTheUserDefault) {
    struct Row {
        bool option;
        std::optional<bool> stored;
        bool zibbleOnly;
    };
    // With the option off, the stored value applies and a missing one means false. With the option
    // on, even a stored false is overridden.
    for (const Row& row : {Row{false, std::nullopt, false}, Row{false, false, false}, Row{false, true, true},
                           Row{true, std::nullopt, true}, Row{true, false, true}}) {
        Options options;
        options.zibbleOnly = row.option;
        UserDefaults defaults;
        defaults.zibbleOnly = row.stored;
        EXPECT_EQ(launchSettings(options, defaults).zibbleOnly, row.zibbleOnly)
            << row.option << " " << row.stored.value_or(false);
    }
}

TEST(LaunchSettings, KeepsTheFixedValuesAndTakesTheStoredAppIdAndTheDemoOptions) {
    Options options;
    options.demoAll = true;
    UserDefaults defaults;
    defaults.zibbleAppID = "org.example.Zibble";
    defaults.mornixAppID = "org.example.Mornix";
    const Settings s = launchSettings(options, defaults);
    EXPECT_EQ(s.zibbleAppBundleID, "org.example.Zibble");
    EXPECT_EQ(s.mornixAppBundleID, "org.example.Mornix");
    // demoAll alone does not turn on demo.
    EXPECT_FALSE(s.demo);
    EXPECT_TRUE(s.demoAll);
    // Default Settings serve as the reference for the app ID fallbacks below.
    const Settings fixed;
    EXPECT_EQ(s.zibbleSignalPrefix, "com.zibblebottouchbar.");
    EXPECT_EQ(s.controlStripIdentifier, "com.zibblebottouchbar.button");
    EXPECT_EQ(s.siblingAppBundleID, "com.mornixtouchbar.app");
    EXPECT_EQ(s.sleepAfterIdle, 180.0);
    EXPECT_EQ(s.workingTimeout, 300.0);
    EXPECT_EQ(s.attentionTimeout, 900.0);
    EXPECT_EQ(s.activityTimeout, 8.0);
    EXPECT_EQ(s.shapeHold, 2.0);

    // Empty stored IDs count as unset and fall back to the defaults.
    defaults.zibbleAppID = "";
    defaults.mornixAppID = "";
    EXPECT_EQ(launchSettings(options, defaults).zibbleAppBundleID, fixed.zibbleAppBundleID);
    EXPECT_EQ(launchSettings(options, defaults).mornixAppBundleID, fixed.mornixAppBundleID);
}

TEST(Settings, AreProcessWideOnceSet) {
    const Settings before = settings();
    Settings changed;
    changed.zibbleOnly = true;
    setSettings(changed);
    EXPECT_TRUE(settings().zibbleOnly);
    // Restores the earlier value, since it is shared by every test in the process.
    setSettings(before);
}

}  // namespace
}  // namespace zibble
