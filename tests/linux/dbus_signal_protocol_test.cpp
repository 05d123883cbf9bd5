/*
 * Checks the two guards around posting signals on the bus: postedName reads a name only from Post
 * parameters shaped as a one-string tuple, and signalNameProblem returns an empty string for a
 * postable name or a reason otherwise. postSignal is shown reporting a name problem ahead of a
 * missing connection.
 */
#include "platform/linux/dbus_signal_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zibble {
namespace {

// Only a Post with exactly one string carries a name.
TEST(DbusSignalProtocol, PostedNameNeedsExactlyOneString) {
    // Each case is parsed from GVariant text. Only a one-element tuple holding a plain string
    // gives a name; a number, a boolean, two strings, an empty tuple, an object path, a string
    // boxed in a variant and a bare string outside a tuple all give none.
    struct Case {
        const char* text;  // GVariant text format
        std::optional<std::string> name;
    };
    const std::vector<Case> cases{
        {"('com.mornixtouchbar.read',)", "com.mornixtouchbar.read"},
        {"('',)", ""},
        {"(123,)", std::nullopt},
        {"(true,)", std::nullopt},
        {"('a', 'b')", std::nullopt},
        {"()", std::nullopt},
        {"(objectpath '/com/mornixtouchbar/read',)", std::nullopt},
        {"(<'com.mornixtouchbar.read'>,)", std::nullopt},
        {"'com.mornixtouchbar.read'", std::nullopt},
    };
    for (const Case& c : cases) {
        // g_variant_new_parsed returns a floating reference; sinking it makes the test the owner,
        // so the unref below frees it.
        GVariant* parameters = g_variant_ref_sink(g_variant_new_parsed(c.text));
        EXPECT_EQ(postedName(parameters), c.name) << c.text;
        g_variant_unref(parameters);
    }
    EXPECT_EQ(postedName(nullptr), std::nullopt);
}

// The limit counts bytes: 255 pass and 256 fail. The two-byte UTF-8 "à" is accepted, while a lone
// 0xff byte and an embedded NUL both fail as invalid UTF-8.
TEST(DbusSignalProtocol, NamesThatCannotBePostedSayWhy) {
    EXPECT_EQ(signalNameProblem("com.zibblebottouchbar.working"), "");
    EXPECT_EQ(signalNameProblem(std::string(255, 'a')), "");
    EXPECT_EQ(signalNameProblem("com.mornixtouchbar.lecture-\xc3\xa0-voix"), "");
    EXPECT_EQ(signalNameProblem(""), "the name is empty");
    EXPECT_EQ(signalNameProblem(std::string(256, 'a')),
              "the name is 256 bytes long; at most 255 are allowed");
    EXPECT_EQ(signalNameProblem("com.mornixtouchbar.\xff"), "the name is not valid UTF-8");
    EXPECT_EQ(signalNameProblem(std::string("com.\0x", 6)), "the name is not valid UTF-8");
    std::string error;
    // With a null connection a valid name fails for the missing connection, but an empty name
    // reports the name problem, so the name is checked first.
    EXPECT_FALSE(postSignal(nullptr, "com.mornixtouchbar.read", &error));
    EXPECT_EQ(error, "no bus connection");
    EXPECT_FALSE(postSignal(nullptr, "", &error));
    EXPECT_EQ(error, "the name is empty");
}

}  // namespace
}  // namespace zibble
