#pragma once

#include <string>
#include <vector>

#include "platform/accessibility.h"

namespace zibble {

class AppDelegate;

// Limits of the search for the microphone button: elements deeper than this are not visited (the starting
// element has depth 0) …
inline constexpr int micSearchDepthLimit = 60;
// … and a search, both passes together, visits fewer elements than this. The description of the tree
// around the focus visits no more than this either.
inline constexpr int micSearchVisitLimit = 30'000;
// The description covers depths 0 to this and at most describeLineLimit lines.
inline constexpr int describeDepthLimit = 13;
inline constexpr std::size_t describeLineLimit = 150;

// Finds the Mornix desktop app's microphone button and presses it. Asks for accessibility access first
// (prompting the user) and logs when it is missing; does nothing when the app is not running. Without a
// button it tries again 0.3 s later while attempts are left, and with the last attempt logs the tree around
// the focused element instead.
void startDictation(AppDelegate& mornix, int attemptsLeft);

// The app's dictation button: the best-scored button or check box, first in the focused window, else in the
// whole app. A label speaking of dictation or recording scores 2 and ends the search, one of the microphone
// or voice input scores 1; of equal scores the first in walk order wins. Labels longer than 30 characters or
// beginning "show message actions" never count. Null when there is none.
AXElement findMicButton(Accessibility& accessibility, const AXElement& app);

// The element's non-empty "AXDescription", "AXTitle" and "AXHelp", in that order, joined with " | ".
std::string elementLabel(Accessibility& accessibility, const AXElement& element);

// One line per element of the tree around the focused element, starting four parents above it: indent, role,
// label in brackets, identifiers and the first four DOM classes. Static texts without a label add no line.
std::vector<std::string> describeAroundFocus(Accessibility& accessibility, const AXElement& app);

}  // namespace zibble
