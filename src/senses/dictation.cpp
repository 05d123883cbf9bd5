/*
 * Presses the Mornix desktop app's dictation button through the accessibility tree. startDictation
 * locates the app, asks findMicButton for a button and presses it. findMicButton runs MicSearch
 * depth-first over the focused window and then over the whole app, keeping the best-scoring button
 * or check box. When no button turns up, startDictation schedules itself again with one attempt
 * fewer; the last attempt instead logs FocusDescription's indented dump of the tree around the
 * focused element.
 */
#include "senses/dictation.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "behaviour/app_delegate.h"
#include "behaviour/desktop_app.h"
#include "hosting/log.h"

namespace zibble {

namespace {

// Seconds between attempts to find the button.
constexpr double retryDelay = 0.3;
// A longer label is some other control's prose, not a button's name.
constexpr std::size_t longestMicLabel = 30;
constexpr std::size_t describedLabelLength = 60;
constexpr int parentsAboveFocus = 4;
constexpr std::size_t describedClasses = 4;

std::optional<std::string> stringAttribute(Accessibility& ax, const AXElement& element,
                                           std::string_view name) {
    return axValueAs<std::string>(ax.attribute(element, name));
}

// A missing or unusable child list gives no children, so the walk treats the element as a leaf.
std::vector<AXElement> children(Accessibility& ax, const AXElement& element) {
    return axValueAs<std::vector<AXElement>>(ax.attribute(element, "AXChildren"))
        .value_or(std::vector<AXElement>{});
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += separator;
        result += parts[i];
    }
    return result;
}

// UTF-8: a byte that does not continue a sequence starts a code point (a stray byte counts as one).
bool startsCodePoint(char byte) {
    // Continuation bytes have the form 10xxxxxx, so masking the top two bits and comparing with
    // 0x80 picks them out.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::size_t codePointCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), startsCodePoint));
}

// The first `count` code points of text; a multi-byte character is kept whole or left out whole.
std::string firstCodePoints(std::string_view text, std::size_t count) {
    // Returns the bytes before the start of the (count+1)-th code point: count 2 on "aéb" stops at
    // byte 3 and gives "aé"; a shorter text is returned whole.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!startsCodePoint(text[i])) continue;
        if (seen == count) return std::string(text.substr(0, i));
        ++seen;
    }
    return std::string(text);
}

// Only ASCII letters change: the words looked for are ASCII, and other characters keep their byte length.
std::string asciiLowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool beginsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

// 2 for dictation or recording, 1 for the microphone or voice input, 0 otherwise.
int micScore(const std::string& lowercaseLabel) {
    // The length test counts code points, so non-ASCII labels are not penalised for their byte
    // length. "Start dictation" scores 2, and "Mute microphone" scores 1.
    if (codePointCount(lowercaseLabel) > longestMicLabel ||
        beginsWith(lowercaseLabel, "show message actions"))
        return 0;
    if (contains(lowercaseLabel, "dictat") || contains(lowercaseLabel, "record")) return 2;
    if (contains(lowercaseLabel, "microphone") || contains(lowercaseLabel, "voice input")) return 1;
    return 0;
}

// Shared by both passes of one search.
struct MicSearch {
    explicit MicSearch(Accessibility& accessibility) : ax(accessibility) {}

    Accessibility& ax;
    AXElement best;
    int bestScore = 0;
    // visited is never reset between the window pass and the app pass, so the visit limit bounds
    // both passes together.
    int visited = 0;

    void from(const AXElement& element, int depth) {
        ++visited;
        if (depth >= micSearchDepthLimit || visited >= micSearchVisitLimit) return;
        // 2 is the highest score, so once it is reached every remaining call returns at once.
        if (bestScore == 2) return;
        const std::optional<std::string> role = stringAttribute(ax, element, "AXRole");
        if (role == "AXButton" || role == "AXCheckBox") {
            const int score = micScore(asciiLowercase(elementLabel(ax, element)));
            // Strictly greater, so a tie keeps the element met earlier in preorder.
            if (score > bestScore) {  // an equal score keeps the earlier candidate
                best = element;
                bestScore = score;
            }
        }
        for (const AXElement& child : children(ax, element))
            from(child, depth + 1);
    }
};

// Describes the tree below the top element. A loop in the tree ends the walk, and so does the visit limit:
// static texts without a label add no line, so the line limit alone would not bound a wide tree.
struct FocusDescription {
    explicit FocusDescription(Accessibility& accessibility) : ax(accessibility) {}

    Accessibility& ax;
    std::vector<std::string> lines;
    // Keyed on the underlying object pointer; meeting an object a second time ends the whole
    // description.
    std::unordered_set<const AccessibleObject*> seen;
    int visited = 0;
    bool ended = false;

    void from(const AXElement& element, int depth) {
        if (ended || depth > describeDepthLimit || lines.size() >= describeLineLimit) return;
        // The visit is counted before the repeat check, and either failure sets ended, so no
        // further element is described.
        if (++visited > micSearchVisitLimit || !seen.insert(element.get()).second) {
            ended = true;
            return;
        }
        const std::string role = stringAttribute(ax, element, "AXRole").value_or("?");
        std::vector<std::string> values;
        for (std::string_view name : {"AXIdentifier", "AXDOMIdentifier", "AXRoleDescription"}) {
            std::optional<std::string> value = stringAttribute(ax, element, name);
            if (value && !value->empty()) values.push_back(std::move(*value));
        }
        std::vector<std::string> classes =
            axValueAs<std::vector<std::string>>(ax.attribute(element, "AXDOMClassList"))
                .value_or(std::vector<std::string>{});
        if (classes.size() > describedClasses) classes.resize(describedClasses);
        const std::string label = firstCodePoints(elementLabel(ax, element), describedLabelLength);
        // Unlabelled static text adds no line, but its children are still walked.
        if (!(role == "AXStaticText" && label.empty())) {
            std::string line;
            // Two spaces per level plus two more, so depth 0 is indented like the "(nothing
            // focused)" line.
            for (int i = 0; i <= depth; ++i)
                line += "  ";
            // At depth 1 a button with identifier "send-btn", role description "button" and
            // classes primary and icon gives "    AXButton [Send] send-btn button primary.icon".
            line += role + " [" + label + "] " + joined(values, " ") + " " + joined(classes, ".");
            lines.push_back(std::move(line));
        }
        for (const AXElement& child : children(ax, element))
            from(child, depth + 1);
    }
};

}  // namespace

std::string elementLabel(Accessibility& accessibility, const AXElement& element) {
    std::vector<std::string> parts;
    for (std::string_view name : {"AXDescription", "AXTitle", "AXHelp"}) {
        std::optional<std::string> value = stringAttribute(accessibility, element, name);
        if (value && !value->empty()) parts.push_back(std::move(*value));
    }
    return joined(parts, " | ");
}

AXElement findMicButton(Accessibility& accessibility, const AXElement& app) {
    MicSearch search(accessibility);
    const std::optional<AXElement> window =
        axValueAs<AXElement>(accessibility.attribute(app, "AXFocusedWindow"));
    if (window && *window) search.from(*window, 0);
    // A hit in the focused window ends the search; otherwise the app pass starts with bestScore 0
    // and with the visit count the window pass already used.
    if (search.best) return search.best;
    search.from(app, 0);
    return search.best;
}

std::vector<std::string> describeAroundFocus(Accessibility& accessibility, const AXElement& app) {
    const std::optional<AXElement> focus =
        axValueAs<AXElement>(accessibility.attribute(app, "AXFocusedUIElement"));
    if (!focus || !*focus) return {"  (nothing focused)"};
    AXElement top = *focus;
    // Climbs at most four parents, stopping early at the top of the tree.
    for (int i = 0; i < parentsAboveFocus; ++i) {
        const std::optional<AXElement> parent =
            axValueAs<AXElement>(accessibility.attribute(top, "AXParent"));
        if (!parent || !*parent) break;
        top = *parent;
    }
    FocusDescription description(accessibility);
    description.from(top, 0);
    return std::move(description.lines);
}

void startDictation(AppDelegate& mornix, int attemptsLeft) {
    Accessibility& ax = mornix.accessibility();
    if (!ax.trusted(AccessPrompt::yes)) {
        writeMornixLog("dictation: no Accessibility access yet");
        return;
    }
    const AXElement app = MornixDesktopApp(mornix.workspace(), ax).desktopAppElement();
    // When the app is not running, dictation ends silently without retrying.
    if (!app) return;
    if (const AXElement button = findMicButton(ax, app)) {
        const int result = ax.performAction(button, "AXPress");
        writeMornixLog("dictation: pressed " + elementLabel(ax, button) + " (" + std::to_string(result) +
                       ")");
        return;
    }
    // Starting at 3 gives attempts at about 0, 0.3 and 0.6 s, and the third failure writes the
    // dump; a value of 1 or less logs the dump at once.
    if (attemptsLeft > 1) {
        mornix.scheduler().after(retryDelay, mornix.whileAlive([&mornix, attemptsLeft] {
            startDictation(mornix, attemptsLeft - 1);
        }));
        return;
    }
    writeMornixLog("dictation: found no mic button. Around the message box:\n" +
                   joined(describeAroundFocus(ax, app), "\n"));
}

}  // namespace zibble
