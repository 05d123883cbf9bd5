/*
 * Checks the pure string mappings used to read the accessibility tree: tree role names become the
 * AX role names callers compare against, only window-like roles have names that serve as titles,
 * help text is dropped when it repeats the name or is empty, and a class attribute splits into its
 * words.
 */
#include "platform/linux/atspi_attribute_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zibble {
namespace {

TEST(TreeRoles, ReadAsTheRolesTheCallersCompare) {
    struct Case {
        const char* tree;
        const char* ax;
    };
    // Roles with a known counterpart map to it; the rest become "AX" followed by the role's words
    // in camel case, so "table cell" gives "AXTableCell" and the hyphen in "tree-table" also
    // splits words, giving "AXTreeTable". An empty role gives "AXUnknown".
    const Case cases[] = {
        {"push button", "AXButton"},
        {"toggle button", "AXCheckBox"},
        {"check box", "AXCheckBox"},
        {"label", "AXStaticText"},
        {"static", "AXStaticText"},
        {"frame", "AXWindow"},
        {"panel", "AXGroup"},
        {"section", "AXGroup"},
        {"application", "AXApplication"},
        {"table cell", "AXTableCell"},  // no counterpart: the role name in camel case
        {"tree-table", "AXTreeTable"},
        {"", "AXUnknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(axRoleOfTreeRole(c.tree), c.ax) << c.tree;
}

TEST(TreeTexts, NamesAreTitlesOfWindowsAndDescriptionsOfControls) {
    EXPECT_TRUE(nameIsTitle("frame"));
    EXPECT_TRUE(nameIsTitle("dialog"));
    EXPECT_FALSE(nameIsTitle("push button"));
    EXPECT_FALSE(nameIsTitle("label"));
    // Help repeats nothing: a description equal to the name, or none, is no help.
    EXPECT_EQ(helpText("Start dictation", "Hold to talk"), "Hold to talk");
    EXPECT_EQ(helpText("Start dictation", "Start dictation"), std::nullopt);
    EXPECT_EQ(helpText("Start dictation", ""), std::nullopt);
    EXPECT_EQ(helpText("", "Only help"), "Only help");
}

// Spaces, tabs and newlines all separate words, and runs of them collapse, so the double space and
// the trailing newline leave no empty words; an empty or blank attribute gives an empty list.
TEST(TreeTexts, ClassListIsTheWordsOfTheClassAttribute) {
    EXPECT_EQ(domClassList("composer  mic-button\tactive\n"),
              (std::vector<std::string>{"composer", "mic-button", "active"}));
    EXPECT_EQ(domClassList(""), std::vector<std::string>{});
    EXPECT_EQ(domClassList("   "), std::vector<std::string>{});
}

}  // namespace
}  // namespace zibble
