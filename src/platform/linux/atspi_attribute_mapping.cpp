/*
 * Translates what the desktop accessibility tree reports (role names, names and descriptions, the
 * "class" object attribute) into the attribute values callers compare. A role name is first looked
 * up in a fixed table and otherwise built into upper camel case behind "AX". The other functions
 * are independent, keep no state and only read their arguments.
 */
#include "platform/linux/atspi_attribute_mapping.h"

#include <array>
#include <utility>

namespace zibble {
namespace {

// Searched in order, first match wins; several tree roles share one result, so "toggle button",
// "check box" and "switch" all read as "AXCheckBox".
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> knownRoles{{
    {"push button", "AXButton"},
    {"push button menu", "AXMenuButton"},
    {"button", "AXButton"},
    {"toggle button", "AXCheckBox"},  // a pressed-or-not button, as web content's aria-pressed
    {"check box", "AXCheckBox"},
    {"switch", "AXCheckBox"},
    {"radio button", "AXRadioButton"},
    {"label", "AXStaticText"},
    {"static", "AXStaticText"},
    {"text", "AXTextArea"},
    {"entry", "AXTextField"},
    {"password text", "AXTextField"},
    {"frame", "AXWindow"},
    {"window", "AXWindow"},
    {"dialog", "AXWindow"},
    {"application", "AXApplication"},
    {"panel", "AXGroup"},
    {"filler", "AXGroup"},
    {"section", "AXGroup"},
    {"grouping", "AXGroup"},
    {"form", "AXGroup"},
    {"document web", "AXWebArea"},
    {"link", "AXLink"},
    {"image", "AXImage"},
    {"list", "AXList"},
    {"heading", "AXHeading"},
}};

// The six ASCII whitespace characters, tested directly so the result depends neither on the locale
// nor on whether char is signed.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Only ASCII a to z change; every other byte, including parts of UTF-8 sequences, passes through
// as it is.
char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string axRoleOfTreeRole(std::string_view treeRoleName) {
    for (const auto& [tree, ax] : knownRoles)
        if (tree == treeRoleName) return std::string(ax);
    // Spaces, tabs, '-' and '_' are dropped and start a new word whose first letter is raised;
    // other letters keep their case, so "check-menu_item" gives "AXCheckMenuItem".
    std::string role = "AX";
    bool wordStart = true;
    for (const char c : treeRoleName) {
        if (isSpace(c) || c == '-' || c == '_') {
            wordStart = true;
            continue;
        }
        role += wordStart ? asciiUpper(c) : c;
        wordStart = false;
    }
    // A name that is empty or made only of separators leaves just "AX".
    return role == "AX" ? "AXUnknown" : role;
}

bool nameIsTitle(std::string_view treeRoleName) {
    return treeRoleName == "frame" || treeRoleName == "window" || treeRoleName == "dialog" ||
           treeRoleName == "application";
}

std::optional<std::string> helpText(std::string_view name, std::string_view description) {
    // Name "OK" with description "OK" gives no help text; description "Saves the file" gives that
    // text.
    if (description.empty() || description == name) return std::nullopt;
    return std::string(description);
}

std::vector<std::string> domClassList(std::string_view classAttribute) {
    std::vector<std::string> classes;
    std::size_t at = 0;
    // "  a  b " yields "a" then "b": leading runs are skipped, and trailing spaces end with at ==
    // end, so nothing empty is added.
    while (at < classAttribute.size()) {
        while (at < classAttribute.size() && isSpace(classAttribute[at]))
            ++at;
        std::size_t end = at;
        while (end < classAttribute.size() && !isSpace(classAttribute[end]))
            ++end;
        if (end > at) classes.emplace_back(classAttribute.substr(at, end - at));
        at = end;
    }
    return classes;
}

}  // namespace zibble
