/*
 * Tests the dictation helpers that work on an accessibility tree: findMicButton scoring buttons
 * and check boxes by their label, elementLabel joining description, title and help, and
 * describeAroundFocus printing the tree near the focus under depth, line, label and visit limits.
 * LargeTree, with map lookups, makes trees of tens of thousands of nodes practical and counts role
 * reads so the visit limits can be measured. DictationTest runs startDictation against a fake
 * workspace and tree on virtual time, checking retries, the button press and the log lines.
 */
#include "senses/dictation.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "behaviour/mornix_fixture.h"
#include "fake_accessibility.h"
#include "hosting/settings.h"

namespace zibble {
namespace {

// Labels of the in-memory tree's elements name them in expectations.
std::string nameOf(const AXElement& element) {
    // Elements here are always FakeElements, so the cast names one by the label given when it was
    // made; a null element prints as (none).
    if (!element) return "(none)";
    return dynamic_cast<const FakeElement&>(*element).label;
}

// Makes an element labelled name with the given role, sets AXDescription only when description is
// non-empty so that empty means absent, and attaches it under parent.
FakeElementRef addControl(FakeAccessibility& ax, const FakeElementRef& parent, const std::string& name,
                          const std::string& role, const std::string& description) {
    FakeElementRef element = ax.makeElement(name, role);
    if (!description.empty()) element->attributes["AXDescription"] = description;
    ax.appendChild(parent, element);
    return element;
}

std::string repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// The process id every test's app and windows use.
constexpr ProcessId pid = 7;

TEST(MicButtonSearch, ChoosesTheBestScoredControlInWalkOrder) {
    using Build = std::function<void(FakeAccessibility&, const FakeElementRef& window)>;
    struct Case {
        const char* what;
        Build build;
        std::string chosen;
    };
    // Each case builds the tree under a focused window of pid and names the control findMicButton
    // should return, or (none).
    const std::vector<Case> cases{
        {"dictation beats an earlier microphone",
         [](FakeAccessibility& ax, const FakeElementRef& window) {
             addControl(ax, window, "mic", "AXCheckBox", "Microphone");
             const FakeElementRef group = addControl(ax, window, "group", "AXGroup", "");
             addControl(ax, group, "dictate", "AXButton", "Start dictation");
         },
         "dictate"},
        {"of two equal, the first",
         [](FakeAccessibility& ax, const FakeElementRef& window) {
             // The walk reaches first, inside the earlier group, before second, a direct child of
             // the window added later, so a tie goes to walk order, not to depth.
             const FakeElementRef group = addControl(ax, window, "group", "AXGroup", "");
             addControl(ax, group, "first", "AXButton", "Record audio");
             addControl(ax, window, "second", "AXButton", "Record audio");
         },
         "first"},
        {"long labels and message actions never count",
         [](FakeAccessibility& ax, const FakeElementRef& window) {
             // A label containing SHOW MESSAGE ACTIONS is refused even though it mentions
             // dictation.
             addControl(ax, window, "actions", "AXButton", "SHOW MESSAGE ACTIONS: dictation");
             // Each é is two bytes, so 21 of them make a 31-character label of 52 bytes, one
             // character over the limit; the next case, with 20, is 30 characters in 50 bytes and
             // is accepted.
             addControl(ax, window, "long", "AXButton", "Dictation " + repeated("\xC3\xA9", 21));  // 31
             addControl(ax, window, "voice", "AXCheckBox", "Voice input");
         },
         "voice"},
        {"thirty characters count, however many bytes",
         [](FakeAccessibility& ax, const FakeElementRef& window) {
             addControl(ax, window, "accented", "AXButton", "Dictation " + repeated("\xC3\xA9", 20));  // 30
         },
         "accented"},
        {"only buttons and check boxes",
         [](FakeAccessibility& ax, const FakeElementRef& window) {
             // Static text and groups are ignored whatever their label, and a button with no label
             // has nothing to score.
             addControl(ax, window, "text", "AXStaticText", "Dictation");
             addControl(ax, window, "group", "AXGroup", "Record");
             addControl(ax, window, "unlabelled", "AXButton", "");
         },
         "(none)"},
        {"the whole app when the focused window has none",
         [](FakeAccessibility& ax, const FakeElementRef& window) {
             // Send scores nothing in the focused window, so the search moves on to the app's
             // other windows.
             addControl(ax, window, "send", "AXButton", "Send");
             const FakeElementRef other = ax.addWindow(pid, "Other");
             addControl(ax, other, "mic", "AXButton", "Microphone");
         },
         "mic"},
        {"depth 59 is searched",
         [](FakeAccessibility& ax, const FakeElementRef& window) {
             // 58 nested groups here against 59 in the next case; that single level decides
             // whether the button is found.
             FakeElementRef parent = window;
             for (int depth = 1; depth < 59; ++depth)
                 parent = addControl(ax, parent, "group", "AXGroup", "");
             addControl(ax, parent, "deep", "AXButton", "Dictate");
         },
         "deep"},
        {"depth 60 is not",
         [](FakeAccessibility& ax, const FakeElementRef& window) {
             FakeElementRef parent = window;
             for (int depth = 1; depth < 60; ++depth)
                 parent = addControl(ax, parent, "group", "AXGroup", "");
             addControl(ax, parent, "deep", "AXButton", "Dictate");
         },
         "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeAccessibility ax;
        c.build(ax, ax.addWindow(pid, "Mornix"));
        EXPECT_EQ(nameOf(findMicButton(ax, ax.application(pid))), c.chosen);
    }
}

TEST(ElementLabel, JoinsTheNonEmptyDescriptionTitleAndHelp) {
    FakeAccessibility ax;
    const FakeElementRef element = ax.makeElement("e", "AXButton");
    EXPECT_EQ(elementLabel(ax, element), "");
    element->attributes["AXHelp"] = std::string("Hold to talk");
    element->attributes["AXTitle"] = true;  // not a string: absent
    EXPECT_EQ(elementLabel(ax, element), "Hold to talk");
    // Empty strings count as absent like non-strings, and the parts are joined with " | " in the
    // order description, title, help.
    element->attributes["AXTitle"] = std::string("");
    element->attributes["AXDescription"] = std::string("Dictate");
    EXPECT_EQ(elementLabel(ax, element), "Dictate | Hold to talk");
    element->attributes["AXTitle"] = std::string("Mic");
    EXPECT_EQ(elementLabel(ax, element), "Dictate | Mic | Hold to talk");
}

TEST(DescribeAroundFocus, DescribesTheTreeFromFourParentsAboveTheFocus) {
    FakeAccessibility ax;
    const FakeElementRef app = ax.application(pid);
    const FakeElementRef root = ax.makeElement("root", "AXWebArea");  // no parent: the climb stops here
    const FakeElementRef composer = addControl(ax, root, "composer", "AXGroup", "Composer");
    const FakeElementRef field = addControl(ax, composer, "field", "AXTextArea", "");
    field->attributes["AXIdentifier"] = std::string("prompt-field");
    field->attributes["AXDOMIdentifier"] = std::string("prompt");
    field->attributes["AXRoleDescription"] = std::string("text entry area");
    // Only the first four classes are printed, joined with dots, so x is dropped from the line
    // below.
    field->attributes["AXDOMClassList"] =
        std::vector<std::string>{"ProseMirror", "editor", "w-full", "px-2", "x"};
    // An unlabelled static text prints no line of its own, yet its Send button still appears,
    // indented by its true depth.
    const FakeElementRef wrapper = addControl(ax, composer, "wrapper", "AXStaticText", "");
    addControl(ax, wrapper, "send", "AXButton", "Send");
    addControl(ax, composer, "hint", "AXStaticText", "Reply to Mornix");
    // An empty role prints as ?, and this unlabelled element is still listed because it is not
    // static text.
    addControl(ax, composer, "nameless", "", "");
    app->attributes["AXFocusedUIElement"] = AXElement(field);

    EXPECT_EQ(describeAroundFocus(ax, app), (std::vector<std::string>{
                                                "  AXWebArea []  ",
                                                "    AXGroup [Composer]  ",
                                                "      AXTextArea [] prompt-field prompt text entry area "
                                                "ProseMirror.editor.w-full.px-2",
                                                "        AXButton [Send]  ",
                                                "      AXStaticText [Reply to Mornix]  ",
                                                "      ? []  ",
                                            }));

    app->attributes.erase("AXFocusedUIElement");
    EXPECT_EQ(describeAroundFocus(ax, app), std::vector<std::string>{"  (nothing focused)"});
}

TEST(DescribeAroundFocus, KeepsToItsLimits) {
    FakeAccessibility ax;
    const FakeElementRef app = ax.application(pid);
    // A chain of seven: the climb stops four parents above the focus.
    std::vector<FakeElementRef> chain{ax.makeElement("0", "AXGroup")};
    for (int i = 1; i < 7; ++i)
        chain.push_back(
            addControl(ax, chain.back(), std::to_string(i), "AXGroup", "level " + std::to_string(i)));
    app->attributes["AXFocusedUIElement"] = AXElement(chain.back());
    std::vector<std::string> lines = describeAroundFocus(ax, app);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "  AXGroup [level 2]  ");

    // Depths 0 to 13, at most 150 lines.
    FakeElementRef parent = chain.back();
    for (int i = 0; i < 20; ++i)
        parent = addControl(ax, parent, "deeper", "AXGroup", "deeper");
    // These buttons sit under group 3 at depth 2 and come after the deep chain in walk order; 136
    // of them fill the output up to the 150-line cap.
    for (int i = 0; i < 200; ++i)
        addControl(ax, chain[3], "wide", "AXButton", "wide");
    lines = describeAroundFocus(ax, app);
    EXPECT_EQ(lines.size(), 150u);
    EXPECT_EQ(lines[4], std::string(2 * 5, ' ') + "AXGroup [level 6]  ");
    EXPECT_EQ(lines[13], std::string(2 * 14, ' ') + "AXGroup [deeper]  ");
    EXPECT_EQ(lines[14], "      AXButton [wide]  ");  // depth 14 is left out
}

TEST(DescribeAroundFocus, CutsLabelsAtSixtyCharactersWithoutSplittingOne) {
    FakeAccessibility ax;
    const FakeElementRef app = ax.application(pid);
    const FakeElementRef field = ax.makeElement("field", "AXTextArea");
    // 70 characters of 3 bytes each: the cut comes at 60 characters, 180 bytes, so no sign is
    // split.
    field->attributes["AXDescription"] = repeated("\xE2\x82\xAC", 70);  // 70 euro signs, three bytes each
    app->attributes["AXFocusedUIElement"] = AXElement(field);
    EXPECT_EQ(describeAroundFocus(ax, app),
              std::vector<std::string>{"  AXTextArea [" + repeated("\xE2\x82\xAC", 60) + "]  "});
}

TEST(DescribeAroundFocus, ATreeThatLoopsBackEndsTheWalk) {
    FakeAccessibility ax;
    const FakeElementRef app = ax.application(pid);
    const FakeElementRef top = ax.makeElement("top", "AXGroup");
    const FakeElementRef child = addControl(ax, top, "child", "AXButton", "Send");
    // child lists its parent and itself as children; the walk prints each element once and stops
    // rather than recursing forever.
    child->attributes["AXChildren"] = std::vector<AXElement>{top, child};
    app->attributes["AXFocusedUIElement"] = AXElement(child);
    EXPECT_EQ(describeAroundFocus(ax, app),
              (std::vector<std::string>{"  AXGroup []  ", "    AXButton [Send]  "}));
}

// A tree too big for the in-memory fake's linear lookups, with a count of the elements whose role was read.
class LargeTree : public Accessibility {
  public:
    // The transparent std::less<> comparator lets attribute look up a string_view name without
    // building a string.
    struct Node : AccessibleObject {
        std::map<std::string, AXValue, std::less<>> attributes;
    };
    using NodeRef = std::shared_ptr<Node>;

    NodeRef node(const std::string& role, const std::string& description = {}) {
        auto made = std::make_shared<Node>();
        made->attributes["AXRole"] = role;
        if (!description.empty()) made->attributes["AXDescription"] = description;
        return made;
    }
    // Appends count children made by make.
    static void addChildren(const NodeRef& parent, std::size_t count, const std::function<NodeRef()>& make) {
        // operator[] creates a default AXValue when AXChildren is absent; it is replaced by an
        // empty vector before appending, so repeated calls add to the same list.
        auto& value = parent->attributes["AXChildren"];
        if (!std::holds_alternative<std::vector<AXElement>>(value)) value = std::vector<AXElement>{};
        auto& children = std::get<std::vector<AXElement>>(value);
        for (std::size_t i = 0; i < count; ++i)
            children.push_back(make());
    }

    bool trusted(AccessPrompt) override { return true; }
    AXElement applicationElement(ProcessId) override { return nullptr; }
    // Every AXRole read is recorded per element, so rolesRead.size() counts the distinct elements
    // whose role was asked, which is what the visit-limit tests measure.
    std::optional<AXValue> attribute(const AXElement& element, std::string_view name) override {
        const auto* target = dynamic_cast<const Node*>(element.get());
        if (!target) return std::nullopt;
        if (name == "AXRole") rolesRead.insert(target);
        const auto found = target->attributes.find(name);
        if (found == target->attributes.end()) return std::nullopt;
        return found->second;
    }
    void setAttribute(const AXElement&, std::string_view, bool) override {}
    int performAction(const AXElement&, std::string_view) override { return 0; }

    std::set<const AccessibleObject*> rolesRead;
};

TEST(MicButtonSearch, BothPassesShareOneVisitLimit) {
    // The focused window with n unlabelled texts, then another window with the button. The second pass walks
    // the focused window again, so the button is the element visited 2n + 5th.
    for (const auto& [texts, found] : {std::pair{14'997u, true}, std::pair{14'998u, false}}) {
        SCOPED_TRACE(texts);
        LargeTree tree;
        const LargeTree::NodeRef app = tree.node("AXApplication");
        const LargeTree::NodeRef focused = tree.node("AXWindow");
        const LargeTree::NodeRef other = tree.node("AXWindow");
        const LargeTree::NodeRef button = tree.node("AXButton", "Dictate");
        LargeTree::addChildren(focused, texts, [&] { return tree.node("AXStaticText"); });
        LargeTree::addChildren(other, 1, [&] { return button; });
        app->attributes["AXFocusedWindow"] = AXElement(focused);
        app->attributes["AXChildren"] = std::vector<AXElement>{focused, other};
        EXPECT_EQ(findMicButton(tree, app) == button, found);
    }
}

TEST(DescribeAroundFocus, VisitsAtMostThirtyThousandElements) {
    // Unlabelled texts add no line, so only the visit limit bounds this walk.
    LargeTree tree;
    const LargeTree::NodeRef app = tree.node("AXApplication");
    const LargeTree::NodeRef page = tree.node("AXWebArea");
    LargeTree::addChildren(page, 40'000, [&] { return tree.node("AXStaticText"); });
    LargeTree::addChildren(page, 1, [&] { return tree.node("AXButton", "Send"); });
    app->attributes["AXFocusedUIElement"] = AXElement(page);
    // Only the page is printed: the 40,000 texts add no lines, and the button after them is never
    // reached because role reads stop at 30,000 elements.
    EXPECT_EQ(describeAroundFocus(tree, app), std::vector<std::string>{"  AXWebArea []  "});
    EXPECT_EQ(tree.rolesRead.size(), 30'000u);
}

// --- Starting dictation in the running app --------------------------------------------------------------

class DictationTest : public MornixTest {
  protected:
    // Each test starts with the Mornix app running as pid with one window whose focused text area
    // is labelled Message, and with no mic button.
    DictationTest() {
        workspace.run(settings().mornixAppBundleID, pid);
        window = accessibility.addWindow(pid, "Mornix");
        field = addControl(accessibility, window, "field", "AXTextArea", "Message");
        accessibility.application(pid)->attributes["AXFocusedUIElement"] = AXElement(field);
    }
    // Counts only the trust checks that asked for the prompt, one per dictation attempt in these
    // tests.
    std::size_t promptedTrustCalls() const {
        return static_cast<std::size_t>(
            std::count(accessibility.trustCalls.begin(), accessibility.trustCalls.end(), AccessPrompt::yes));
    }

    FakeElementRef window;
    FakeElementRef field;
};

TEST_F(DictationTest, EightAttemptsOverTwoSecondsThenTheTreeAroundTheFocus) {
    // Attempts run every 0.3 seconds, at 0 through 2.1, so seven have run by 2.09; the eighth, at
    // 2.1, logs the tree around the focus, and no attempts follow.
    startDictation(*mornix, 8);
    advance(2.09);
    EXPECT_EQ(promptedTrustCalls(), 7u);
    EXPECT_TRUE(logLines.empty());
    advance(0.01);
    EXPECT_EQ(promptedTrustCalls(), 8u);
    EXPECT_EQ(logLines, std::vector<std::string>{"dictation: found no mic button. Around the message box:\n"
                                                 "  AXApplication []  \n"
                                                 "    AXWindow [Mornix]  \n"
                                                 "      AXTextArea [Message]  "});
    advance(5.0);
    EXPECT_EQ(promptedTrustCalls(), 8u);
    EXPECT_TRUE(accessibility.actions.empty());
}

TEST_F(DictationTest, PressesTheButtonOnceItShowsAndLogsTheResult) {
    // The mic appears at 0.5 seconds, between the attempts at 0.3 and 0.6, and its scripted press
    // result of -25204 is what the log reports.
    time.scheduler().after(0.5, [this] {
        const FakeElementRef mic = addControl(accessibility, window, "mic", "AXButton", "Dictate");
        mic->actionResults["AXPress"] = -25204;
    });
    startDictation(*mornix, 8);
    advance(10.0);
    EXPECT_EQ(promptedTrustCalls(), 3u);  // at 0, 0.3 and 0.6
    ASSERT_EQ(accessibility.actions.size(), 1u);
    EXPECT_EQ(accessibility.actions[0].name, "AXPress");
    EXPECT_EQ(logLines, std::vector<std::string>{"dictation: pressed Dictate (-25204)"});
}

TEST_F(DictationTest, WithoutAccessOrWithoutTheAppNothingIsTriedAgain) {
    // Without trust, the first attempt prompts once, logs, and is not retried.
    accessibility.trust = false;
    startDictation(*mornix, 8);
    advance(5.0);
    EXPECT_EQ(logLines, std::vector<std::string>{"dictation: no Accessibility access yet"});
    EXPECT_EQ(accessibility.trustCalls, std::vector<AccessPrompt>{AccessPrompt::yes});

    accessibility.trust = true;
    logLines.clear();
    // With the app quit, one attempt still makes a prompted trust check but finds no app to
    // search, logs nothing and is not retried, giving two prompted calls in total.
    workspace.quit(pid);
    startDictation(*mornix, 8);
    advance(5.0);
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(promptedTrustCalls(), 2u);
}

}  // namespace
}  // namespace zibble
