#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessibility.h"

namespace zibble {

// One element of the in-memory tree. Its parent is held weakly and read as "AXParent".
class FakeElement : public AccessibleObject {
  public:
    explicit FakeElement(std::string name) : label(std::move(name)) {}

    std::string label;  // names the element in test messages
    std::map<std::string, AXValue, std::less<>> attributes;
    std::map<std::string, int, std::less<>> actionResults;  // an action not listed succeeds (0)
    std::weak_ptr<FakeElement> parent;
};
using FakeElementRef = std::shared_ptr<FakeElement>;

// An in-memory accessibility tree. Elements are made through it and live as long as it does. Reads of a
// missing attribute, of a null element or of an element it did not make give none.
class FakeAccessibility : public Accessibility {
  public:
    FakeAccessibility() = default;
    ~FakeAccessibility() override;
    FakeAccessibility(const FakeAccessibility&) = delete;
    FakeAccessibility& operator=(const FakeAccessibility&) = delete;

    // A new element with "AXRole" set (when role is not empty).
    FakeElementRef makeElement(std::string label, std::string role = {});
    // The application element for pid, made on first use with role "AXApplication".
    FakeElementRef application(ProcessId pid);
    // Appends child to parent's "AXChildren" and makes parent its "AXParent".
    void appendChild(const FakeElementRef& parent, const FakeElementRef& child);
    // A window of the application: role "AXWindow", "AXTitle", "AXMinimized" false, appended to the
    // application's "AXWindows" and children. The first window also becomes "AXFocusedWindow" and
    // "AXMainWindow".
    FakeElementRef addWindow(ProcessId pid, std::string title);

    bool trusted(AccessPrompt prompt) override;
    AXElement applicationElement(ProcessId pid) override;
    std::optional<AXValue> attribute(const AXElement& element, std::string_view name) override;
    void setAttribute(const AXElement& element, std::string_view name, bool value) override;
    int performAction(const AXElement& element, std::string_view name) override;

    // Trust as reported; with grantOnPrompt, a prompted call turns it on for later calls.
    bool trust = true;
    bool grantOnPrompt = false;
    std::vector<AccessPrompt> trustCalls;

    struct Write {
        AXElement element;
        std::string name;
        bool value;
    };
    struct Action {
        AXElement element;
        std::string name;
    };
    std::vector<Write> writes;    // every setAttribute, also on unknown elements
    std::vector<Action> actions;  // every performAction, also on unknown elements
    std::vector<ProcessId> applicationRequests;
    // Called after an action on a known element is recorded, to let a test model its effect.
    std::function<void(const FakeElementRef& element, std::string_view name)> onAction;

  private:
    FakeElementRef known(const AXElement& element) const;

    std::vector<FakeElementRef> elements_;
    std::map<ProcessId, FakeElementRef> applications_;
};

}  // namespace zibble
