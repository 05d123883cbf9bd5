/*
 * Checks that parseUserDefaults reads only the [Defaults] group into a UserDefaults, leaving a
 * field unset when its value is absent, mistyped or out of range, and that readUserDefaults reads
 * a missing file as all unset.
 */
#include "platform/linux/user_defaults.h"

#include <string>

#include <gtest/gtest.h>

#include "zibble/clip_fixture.h"

namespace zibble {
namespace {

TEST(UserDefaults, ReadsTheDefaultsGroup) {
    // The later [Other] group sets ZibbleOnly=false and must not override the true from
    // [Defaults]; the leading comment line is skipped.
    const UserDefaults d = parseUserDefaults(
        "# stored by the strip\n"
        "[Defaults]\n"
        "ZibbleOnly=true\n"
        "ZibbleAppID=org.example.Zibble\n"
        "MornixAppID=org.example.Mornix\n"
        "Scale=2.5\n"
        "StripX=-40\n"
        "StripY=900\n"
        "[Other]\n"
        "ZibbleOnly=false\n");
    UserDefaults expected;
    expected.zibbleOnly = true;
    expected.zibbleAppID = "org.example.Zibble";
    expected.mornixAppID = "org.example.Mornix";
    expected.scale = 2.5;
    expected.stripX = -40;
    expected.stripY = 900;
    EXPECT_EQ(d, expected);
}

TEST(UserDefaults, AbsentBadOrMistypedValuesReadAsNone) {
    // Scale must be a positive number, so zero, negative and nan all read as none; ZibbleOnly
    // accepts true but not yes, and an empty app id counts as absent.
    const char* const texts[] = {
        "",
        "not a key file at all ][",
        "[Elsewhere]\nZibbleOnly=true\n",
        "[Defaults]\nZibbleOnly=yes\nScale=big\nStripX=1.5\nZibbleAppID=\n",
        "[Defaults]\nScale=0\n",
        "[Defaults]\nScale=-2\n",
        "[Defaults]\nScale=nan\n",
    };
    for (const char* text : texts)
        EXPECT_EQ(parseUserDefaults(text), UserDefaults{}) << text;

    // One bad value does not spoil its neighbours: ZibbleOnly still reads while Scale stays empty.
    const UserDefaults partial = parseUserDefaults("[Defaults]\nZibbleOnly=false\nScale=oops\n");
    EXPECT_EQ(partial.zibbleOnly, false);
    EXPECT_FALSE(partial.scale);
}

TEST(UserDefaults, AMissingFileReadsAsNone) {
    testing::TemporaryFolder folder;
    EXPECT_EQ(readUserDefaults(folder.path() / "settings.ini"), UserDefaults{});
    testing::writeText(folder.path() / "settings.ini", "[Defaults]\nZibbleOnly=true\n");
    EXPECT_EQ(readUserDefaults(folder.path() / "settings.ini").zibbleOnly, true);
}

}  // namespace
}  // namespace zibble
