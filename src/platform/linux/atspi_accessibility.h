#pragma once

#include <xcb/xcb.h>

#include <map>
#include <memory>

#include "platform/accessibility.h"
#include "platform/linux/ewmh_windows.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _AtspiAccessible AtspiAccessible;

namespace zibble {

// Result codes of performAction.
inline constexpr int axActionDone = 0;
inline constexpr int axActionFailed = 1;       // the application refused or did not answer
inline constexpr int axActionUnsupported = 2;  // no such action on that element
inline constexpr int axNoElement = 3;

// Other applications' windows and controls on a Linux desktop. Access is granted when accessibility is
// enabled for the session (org.a11y.Status IsEnabled on the session bus); asking with a prompt enables it.
// The controls come from the accessibility tree (AT-SPI); the windows, and whether one is minimized, come
// from the window manager (EWMH), which also minimizes, restores and raises them. An application's element
// stands for its process; its "AXWindows", "AXFocusedWindow" and "AXMainWindow" are window elements.
// Every call blocks the main thread, each call to another application for at most about half a second.
// The same element object is returned for the same window or tree node while a caller holds it.
class AtspiAccessibility final : public Accessibility {
  public:
    // session may be null (nothing is then trusted); both are borrowed and outlive this object.
    AtspiAccessibility(GDBusConnection* session, EwmhWindows& windows);
    ~AtspiAccessibility() override;
    AtspiAccessibility(const AtspiAccessibility&) = delete;
    AtspiAccessibility& operator=(const AtspiAccessibility&) = delete;

    bool trusted(AccessPrompt prompt) override;
    AXElement applicationElement(ProcessId pid) override;
    std::optional<AXValue> attribute(const AXElement& element, std::string_view name) override;
    void setAttribute(const AXElement& element, std::string_view name, bool value) override;
    int performAction(const AXElement& element, std::string_view name) override;

    struct AppElement;
    struct WindowElement;
    struct TreeElement;

  private:
    bool treeReachable();
    AtspiAccessible* findTreeApplication(ProcessId pid);  // a new reference, or null
    AXElement windowElement(xcb_window_t window, ProcessId pid);
    AXElement treeElement(AtspiAccessible* accessible, ProcessId pid);  // takes the reference
    std::optional<AXValue> appAttribute(const AppElement& app, std::string_view name);
    std::optional<AXValue> windowAttribute(const WindowElement& window, std::string_view name);
    std::optional<AXValue> treeAttribute(const TreeElement& node, std::string_view name);
    std::vector<AXElement> childrenOf(AtspiAccessible* accessible, ProcessId pid);
    AXElement focusedIn(AtspiAccessible* application, ProcessId pid);

    GDBusConnection* session_;
    EwmhWindows& windows_;
    enum class Tree { untried, reachable, unreachable } tree_ = Tree::untried;
    std::map<ProcessId, std::weak_ptr<const AppElement>> apps_;
    std::map<xcb_window_t, std::weak_ptr<const WindowElement>> windowElements_;
    std::map<AtspiAccessible*, std::weak_ptr<const TreeElement>> treeElements_;
};

}  // namespace zibble
