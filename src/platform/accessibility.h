#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/workspace.h"

namespace zibble {

// An element of another application's accessibility tree, as an opaque handle. Bindings return the same
// object for the same underlying element, so elements compare by identity. Null is no element.
class AccessibleObject {
  public:
    virtual ~AccessibleObject() = default;
};
using AXElement = std::shared_ptr<const AccessibleObject>;

// An attribute's value: a string, a Bool, an element, a list of elements or a list of strings.
using AXValue = std::variant<std::string, bool, AXElement, std::vector<AXElement>, std::vector<std::string>>;

enum class AccessPrompt { no, yes };

// Other applications' windows and controls.
class Accessibility {
  public:
    virtual ~Accessibility() = default;
    // True when the program may use the accessibility tree; with a prompt the system may ask the user (or
    // turn access on), and the call still returns at once.
    virtual bool trusted(AccessPrompt prompt) = 0;
    // The element of the running application with that process id (null when there is none).
    virtual AXElement applicationElement(ProcessId pid) = 0;
    // The attribute's value; none when the element is null, the attribute is missing or reading it fails.
    virtual std::optional<AXValue> attribute(const AXElement& element, std::string_view name) = 0;
    // Sets a Bool attribute; the outcome is not reported.
    virtual void setAttribute(const AXElement& element, std::string_view name, bool value) = 0;
    // Performs the named action; 0 on success, another code on failure.
    virtual int performAction(const AXElement& element, std::string_view name) = 0;
};

// Typed reads of an attribute value: none when the value is missing or of another type.
template <typename T>
std::optional<T> axValueAs(const std::optional<AXValue>& value) {
    if (!value) return std::nullopt;
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
    return std::nullopt;
}

}  // namespace zibble
