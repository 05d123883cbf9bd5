/*
 * An in-memory accessibility tree for tests. Elements are shared FakeElements with attribute maps
 * and a weak parent link; applications are created per pid on demand, and windows are attached
 * under them. Query methods resolve only elements made by this object, and they log each call in
 * trustCalls, applicationRequests, writes or actions for later checks.
 */
#include "support/fake_accessibility.h"

#include <algorithm>

namespace zibble {

// Clearing all attributes drops the shared references held between elements, so the elements can
// be freed.
FakeAccessibility::~FakeAccessibility() {
    // Element-valued attributes may point anywhere in the tree; clearing them breaks any cycle.
    for (const auto& element : elements_)
        element->attributes.clear();
}

// Every element is kept in elements_, which both owns it and defines what known accepts. An empty
// role leaves AXRole unset.
FakeElementRef FakeAccessibility::makeElement(std::string label, std::string role) {
    auto element = std::make_shared<FakeElement>(std::move(label));
    if (!role.empty()) element->attributes["AXRole"] = std::move(role);
    elements_.push_back(element);
    return element;
}

// Created on first request and reused afterwards, so one pid always maps to the same element.
FakeElementRef FakeAccessibility::application(ProcessId pid) {
    auto& app = applications_[pid];
    if (!app) app = makeElement("application " + std::to_string(pid), "AXApplication");
    return app;
}

// Replaces AXChildren with an empty list when it holds any other type, then appends. The child's
// parent link is weak.
void FakeAccessibility::appendChild(const FakeElementRef& parent, const FakeElementRef& child) {
    auto& children = parent->attributes["AXChildren"];
    if (!std::holds_alternative<std::vector<AXElement>>(children)) children = std::vector<AXElement>{};
    std::get<std::vector<AXElement>>(children).push_back(child);
    child->parent = parent;
}

// The window is added to both AXWindows and AXChildren. The first window becomes focused and main,
// and later windows leave those set.
FakeElementRef FakeAccessibility::addWindow(ProcessId pid, std::string title) {
    const FakeElementRef app = application(pid);
    FakeElementRef window = makeElement(title, "AXWindow");
    window->attributes["AXTitle"] = std::move(title);
    window->attributes["AXMinimized"] = false;
    auto& windows = app->attributes["AXWindows"];
    if (!std::holds_alternative<std::vector<AXElement>>(windows)) windows = std::vector<AXElement>{};
    std::get<std::vector<AXElement>>(windows).push_back(window);
    appendChild(app, window);
    if (!app->attributes.contains("AXFocusedWindow")) app->attributes["AXFocusedWindow"] = AXElement(window);
    if (!app->attributes.contains("AXMainWindow")) app->attributes["AXMainWindow"] = AXElement(window);
    return window;
}

// Returns the trust held before the call. A prompting call with grantOnPrompt set trusts only
// later calls.
bool FakeAccessibility::trusted(AccessPrompt prompt) {
    trustCalls.push_back(prompt);
    const bool answer = trust;
    if (prompt == AccessPrompt::yes && grantOnPrompt) trust = true;
    return answer;
}

// Unlike application, this never creates an element; an unknown pid yields a null element.
AXElement FakeAccessibility::applicationElement(ProcessId pid) {
    applicationRequests.push_back(pid);
    const auto found = applications_.find(pid);
    if (found == applications_.end()) return nullptr;
    return found->second;
}

// Compares by identity, so an equal-looking element made elsewhere is not known.
FakeElementRef FakeAccessibility::known(const AXElement& element) const {
    if (!element) return nullptr;
    const auto found = std::find_if(elements_.begin(), elements_.end(),
                                    [&](const FakeElementRef& candidate) { return candidate == element; });
    return found == elements_.end() ? nullptr : *found;
}

// AXParent comes from the live weak link first. If the parent is gone, the stored attribute, if
// any, is used.
std::optional<AXValue> FakeAccessibility::attribute(const AXElement& element, std::string_view name) {
    const FakeElementRef target = known(element);
    if (!target) return std::nullopt;
    if (name == "AXParent") {
        if (auto parent = target->parent.lock()) return AXValue(AXElement(parent));
    }
    const auto found = target->attributes.find(name);
    if (found == target->attributes.end()) return std::nullopt;
    return found->second;
}

// The write is logged even for an unknown element, which is then left unchanged.
void FakeAccessibility::setAttribute(const AXElement& element, std::string_view name, bool value) {
    writes.push_back({element, std::string(name), value});
    if (const FakeElementRef target = known(element)) target->attributes[std::string(name)] = value;
}

// The call is logged even for an unknown element. onAction runs before the result is read, so it
// can change actionResults; an action without a set result returns 0.
int FakeAccessibility::performAction(const AXElement& element, std::string_view name) {
    actions.push_back({element, std::string(name)});
    const FakeElementRef target = known(element);
    if (!target) return -1;  // no such element
    if (onAction) onAction(target, name);
    const auto found = target->actionResults.find(name);
    return found == target->actionResults.end() ? 0 : found->second;
}

}  // namespace zibble
