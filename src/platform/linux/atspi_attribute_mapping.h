#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zibble {

// How the accessibility tree of the desktop (roles, names and descriptions, object attributes) reads as the
// element attributes the characters ask for. Pure; the binding feeds it what the tree reports.

// The role the callers compare ("AXButton", "AXCheckBox", "AXStaticText", ...) for a role name as the tree
// reports it ("push button", "toggle button", "label", ...). Roles without a counterpart of their own read
// as "AX" followed by the role name in upper camel case ("table cell": "AXTableCell"); an empty role name
// as "AXUnknown".
std::string axRoleOfTreeRole(std::string_view treeRoleName);

// Windows and applications carry their name as a title; controls and text carry it as a description (as
// a button's accessible label is).
bool nameIsTitle(std::string_view treeRoleName);

// The help text: the tree's description, when there is one that does not merely repeat the name.
std::optional<std::string> helpText(std::string_view name, std::string_view description);

// The class list of the "class" object attribute: its whitespace-separated words, in order.
std::vector<std::string> domClassList(std::string_view classAttribute);

}  // namespace zibble
