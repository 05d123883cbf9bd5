/*
 * Implements Accessibility on Linux from two sources: the window manager's view through
 * EwmhWindows for an application's windows, focus, stacking and minimizing, and the AT-SPI tree
 * for names, children, focus and press actions inside an application. Three element kinds wrap
 * these: AppElement per process id, WindowElement per X window and TreeElement per tree node. Each
 * kind is cached by its key through weak pointers, so while anyone holds an element, asking again
 * returns that same object, which keeps identity comparison meaningful. attribute dispatches on
 * the element's dynamic type. The tree connection is set up lazily on first need and kept for the
 * process.
 */
#include "platform/linux/atspi_accessibility.h"

#include <atspi/atspi.h>
#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/linux/atspi_attribute_mapping.h"

namespace zibble {
namespace {

constexpr const char* a11yBusName = "org.a11y.Bus";
constexpr const char* a11yBusPath = "/org/a11y/bus";
constexpr const char* statusInterface = "org.a11y.Status";
// Bounds each synchronous call on the session bus, so a missing or stuck accessibility service
// holds trusted up only this long.
constexpr int busTimeoutMs = 500;
constexpr gint treeTimeoutMs = 500;          // a call to another application
constexpr gint treeStartupTimeoutMs = 1500;  // ... that is still starting
// Caps every child loop, so a node reporting a huge count cannot make one run unbounded; a
// negative count from a failed read leaves the loop empty.
constexpr int maxChildren = 5000;            // more than any real container holds
constexpr int focusSearchLimit = 5000;       // elements looked at to find the focused one

// Takes a string the tree hands over, with its error.
std::string take(gchar* value, GError* error) {
    // Takes ownership of both the string and the error and frees them; a null string, as on
    // failure, becomes the empty string.
    g_clear_error(&error);
    std::string text = value ? value : "";
    g_free(value);
    return text;
}

std::optional<AXValue> nonEmpty(std::string text) {
    // An empty name or id is reported as no value rather than as an empty string.
    if (text.empty()) return std::nullopt;
    return AXValue(std::move(text));
}

std::string roleName(AtspiAccessible* accessible) {
    GError* error = nullptr;
    return take(atspi_accessible_get_role_name(accessible, &error), error);
}

std::string nameOf(AtspiAccessible* accessible) {
    GError* error = nullptr;
    return take(atspi_accessible_get_name(accessible, &error), error);
}

std::string objectAttribute(AtspiAccessible* accessible, const char* key) {
    // Looks up one key in the node's attribute table. The text is copied before the table is
    // released. A failed read or a missing key gives the empty string.
    GError* error = nullptr;
    GHashTable* attributes = atspi_accessible_get_attributes(accessible, &error);
    g_clear_error(&error);
    if (!attributes) return {};
    const auto* value = static_cast<const char*>(g_hash_table_lookup(attributes, key));
    std::string text = value ? value : "";
    g_hash_table_unref(attributes);
    return text;
}

bool hasState(AtspiAccessible* accessible, AtspiStateType state) {
    // A state set that cannot be read counts as not holding the state.
    AtspiStateSet* states = atspi_accessible_get_state_set(accessible);
    if (!states) return false;
    const bool has = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return has;
}

}  // namespace

// Lives as long as anyone holds it. tree is the application's node, found when the element is made
// and released with it, or null when the app was not in the tree at that moment.
struct AtspiAccessibility::AppElement final : AccessibleObject {
    explicit AppElement(ProcessId p) : pid(p) {}
    ~AppElement() override {
        if (tree) g_object_unref(tree);
    }
    ProcessId pid;
    AtspiAccessible* tree = nullptr;  // the application in the tree, when it is there
};

// Carries only the X window and its owner; every attribute is read fresh from the window manager.
struct AtspiAccessibility::WindowElement final : AccessibleObject {
    WindowElement(xcb_window_t w, ProcessId p) : window(w), pid(p) {}
    xcb_window_t window;
    ProcessId pid;
};

// Owns exactly one reference on its node, handed over by whoever builds it and dropped in the
// destructor.
struct AtspiAccessibility::TreeElement final : AccessibleObject {
    TreeElement(AtspiAccessible* a, ProcessId p) : accessible(a), pid(p) {}
    ~TreeElement() override { g_object_unref(accessible); }
    AtspiAccessible* accessible;
    ProcessId pid;
};

AtspiAccessibility::AtspiAccessibility(GDBusConnection* session, EwmhWindows& windows)
    : session_(session), windows_(windows) {}

// The tree's connection is process-wide and stays for the process: libatspi still has work queued on the
// main context after atspi_exit, which then runs against freed state.
AtspiAccessibility::~AtspiAccessibility() = default;

// Reads the accessibility bus's IsEnabled property. A missing session, no service or a non-Bool
// answer all count as not trusted.
bool AtspiAccessibility::trusted(AccessPrompt prompt) {
    if (!session_) return false;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        session_, a11yBusName, a11yBusPath, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", statusInterface, "IsEnabled"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
        busTimeoutMs, nullptr, &error);
    if (!reply) {
        g_clear_error(&error);
        return false;  // no accessibility service on this session
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool enabled = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    if (!enabled && prompt == AccessPrompt::yes) {
        // Turning accessibility on is the desktop's own switch for it; applications started from now on
        // (and most running ones) join the tree. The answer is not awaited.
        g_dbus_connection_call(
            session_, a11yBusName, a11yBusPath, "org.freedesktop.DBus.Properties", "Set",
            g_variant_new("(ssv)", statusInterface, "IsEnabled", g_variant_new_boolean(TRUE)), nullptr,
            G_DBUS_CALL_FLAGS_NONE, busTimeoutMs, nullptr, nullptr, nullptr);
    }
    // Returns the state from before any switch-on, so the call that asks to turn access on still
    // reports false.
    return enabled;
}

bool AtspiAccessibility::treeReachable() {
    // Tried once per object, and the outcome is kept in tree_ either way, so a failed start is
    // never retried. atspi_init's 1, meaning already set up in this process, counts as success
    // too.
    if (tree_ == Tree::untried) {
        // The tree lives on the accessibility bus, which the session bus names; without one there is none.
        const int status = session_ ? atspi_init() : -1;
        tree_ = status == 0 || status == 1 ? Tree::reachable : Tree::unreachable;
        if (tree_ == Tree::reachable) atspi_set_timeout(treeTimeoutMs, treeStartupTimeoutMs);
    }
    return tree_ == Tree::reachable;
}

// Scans the desktop's direct children for the application whose process id matches. The match is
// returned with its reference kept, and every other child is released as the scan goes. The first
// match ends the loop, so a process with two tree applications yields the lower-indexed one.
AtspiAccessible* AtspiAccessibility::findTreeApplication(ProcessId pid) {
    if (!treeReachable()) return nullptr;
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop) return nullptr;
    GError* error = nullptr;
    const gint count = std::min(atspi_accessible_get_child_count(desktop, &error), maxChildren);
    g_clear_error(&error);
    AtspiAccessible* found = nullptr;
    for (gint i = 0; i < count && !found; ++i) {
        AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, &error);
        g_clear_error(&error);
        if (!application) continue;
        const guint owner = atspi_accessible_get_process_id(application, &error);
        g_clear_error(&error);
        if (static_cast<ProcessId>(owner) == pid) {
            found = application;
        } else {
            g_object_unref(application);
        }
    }
    g_object_unref(desktop);
    // What the tree remembers of the app may be old; each new look starts fresh.
    if (found) atspi_accessible_clear_cache(found);
    return found;
}

AXElement AtspiAccessibility::applicationElement(ProcessId pid) {
    // Zero and negative ids name no process, so no element is built.
    if (pid <= 0) return nullptr;
    // A live element is reused with only its tree cache cleared. The tree is searched only when a
    // new element is made, so an app that joins the tree later is found only once every holder has
    // let go of the old element.
    std::shared_ptr<const AppElement> app = apps_[pid].lock();
    if (!app) {
        auto made = std::make_shared<AppElement>(pid);
        made->tree = findTreeApplication(pid);
        app = made;
        // Expired entries, including the one operator[] just made for this pid, are purged before
        // the new element is stored.
        std::erase_if(apps_, [](const auto& entry) { return entry.second.expired(); });
        apps_[pid] = app;
    } else if (app->tree) {
        atspi_accessible_clear_cache(app->tree);
    }
    return app;
}

AXElement AtspiAccessibility::windowElement(xcb_window_t window, ProcessId pid) {
    std::shared_ptr<const WindowElement> element = windowElements_[window].lock();
    // A window id now reported for another process gets a fresh element instead of the old one.
    if (!element || element->pid != pid) {
        element = std::make_shared<WindowElement>(window, pid);
        std::erase_if(windowElements_, [](const auto& entry) { return entry.second.expired(); });
        windowElements_[window] = element;
    }
    return element;
}

AXElement AtspiAccessibility::treeElement(AtspiAccessible* accessible, ProcessId pid) {
    // Takes over the caller's reference on accessible, including when it returns early. If a live
    // element already wraps the same node pointer, that reference is dropped and the existing
    // element is returned, so the same pointer always maps to one object.
    if (!accessible) return nullptr;
    if (std::shared_ptr<const TreeElement> known = treeElements_[accessible].lock()) {
        g_object_unref(accessible);  // the element holds its own reference
        return known;
    }
    auto element = std::make_shared<const TreeElement>(accessible, pid);
    std::erase_if(treeElements_, [](const auto& entry) { return entry.second.expired(); });
    treeElements_[accessible] = element;
    return element;
}

std::optional<AXValue> AtspiAccessibility::attribute(const AXElement& element, std::string_view name) {
    // Null, or an element of another binding, matches none of the three kinds and gives no value.
    if (const auto* app = dynamic_cast<const AppElement*>(element.get())) return appAttribute(*app, name);
    if (const auto* window = dynamic_cast<const WindowElement*>(element.get()))
        return windowAttribute(*window, name);
    if (const auto* node = dynamic_cast<const TreeElement*>(element.get())) return treeAttribute(*node, name);
    return std::nullopt;
}

std::optional<AXValue> AtspiAccessibility::appAttribute(const AppElement& app, std::string_view name) {
    if (name == "AXWindows") {
        // Works whether or not the tree knows the app: the client windows whose owner is this pid,
        // in the window manager's order.
        std::vector<AXElement> owned;
        for (const xcb_window_t window : windows_.clientWindows())
            if (windows_.processOf(window) == app.pid) owned.push_back(windowElement(window, app.pid));
        return owned;
    }
    if (name == "AXFocusedWindow") {
        const std::optional<xcb_window_t> active = windows_.activeWindow();
        // A window counts as focused only when the active window belongs to this pid; another
        // app's active window gives none.
        if (!active || windows_.processOf(*active) != app.pid) return std::nullopt;
        return windowElement(*active, app.pid);
    }
    if (name == "AXMainWindow") {
        // The app's topmost window that is not minimized.
        const std::vector<xcb_window_t> stacked = windows_.stackedWindows();
        // Walking from the back makes the first match the topmost window, since the list runs
        // bottom to top.
        for (auto window = stacked.rbegin(); window != stacked.rend(); ++window)
            if (windows_.processOf(*window) == app.pid && !windows_.isMinimized(*window))
                return windowElement(*window, app.pid);
        return std::nullopt;
    }
    // AXRole needs no tree; every attribute after it does, and without a tree node they all give
    // none.
    if (name == "AXRole") return AXValue(std::string("AXApplication"));
    if (!app.tree) return std::nullopt;
    if (name == "AXTitle") return nonEmpty(nameOf(app.tree));
    if (name == "AXChildren") return childrenOf(app.tree, app.pid);
    if (name == "AXFocusedUIElement") {
        // A search that finds nothing gives none rather than a null element.
        if (AXElement focused = focusedIn(app.tree, app.pid)) return focused;
    }
    return std::nullopt;
}

std::optional<AXValue> AtspiAccessibility::windowAttribute(const WindowElement& window,
                                                           std::string_view name) {
    if (name == "AXMinimized") return windows_.isMinimized(window.window);
    if (name == "AXRole") return AXValue(std::string("AXWindow"));
    if (name == "AXTitle") return nonEmpty(windows_.title(window.window));
    if (name == "AXParent") return applicationElement(window.pid);
    if (name == "AXChildren") {
        // The window's content is the tree's frame of the same title.
        const AXElement app = applicationElement(window.pid);
        AtspiAccessible* const tree = static_cast<const AppElement*>(app.get())->tree;
        if (!tree) return std::nullopt;
        const std::string title = windows_.title(window.window);
        // Among the app's top-level children, the first whose role carries a title and whose name
        // equals the window's title supplies the children. Two frames with the same title resolve
        // to the first, and no match gives none.
        for (const AXElement& child : childrenOf(tree, window.pid)) {
            AtspiAccessible* frame = static_cast<const TreeElement*>(child.get())->accessible;
            if (nameIsTitle(roleName(frame)) && nameOf(frame) == title) return childrenOf(frame, window.pid);
        }
    }
    return std::nullopt;
}

std::optional<AXValue> AtspiAccessibility::treeAttribute(const TreeElement& node, std::string_view name) {
    AtspiAccessible* accessible = node.accessible;
    GError* error = nullptr;
    // The tree's role name is translated through axRoleOfTreeRole, so callers see AX role names.
    if (name == "AXRole") return AXValue(axRoleOfTreeRole(roleName(accessible)));
    if (name == "AXTitle" || name == "AXDescription") {
        // A node reports its name as either AXTitle or AXDescription, never both: nameIsTitle on
        // its role picks which one, and asking for the other gives none.
        if (nameIsTitle(roleName(accessible)) != (name == "AXTitle")) return std::nullopt;
        return nonEmpty(nameOf(accessible));
    }
    if (name == "AXHelp") {
        const std::string description = take(atspi_accessible_get_description(accessible, &error), error);
        // helpText decides from the name and the description together whether there is help text
        // to report.
        if (std::optional<std::string> help = helpText(nameOf(accessible), description))
            return AXValue(*help);
        return std::nullopt;
    }
    if (name == "AXIdentifier")
        return nonEmpty(take(atspi_accessible_get_accessible_id(accessible, &error), error));
    if (name == "AXDOMIdentifier") return nonEmpty(objectAttribute(accessible, "id"));
    if (name == "AXRoleDescription")
        return nonEmpty(take(atspi_accessible_get_localized_role_name(accessible, &error), error));
    if (name == "AXDOMClassList") {
        std::vector<std::string> classes = domClassList(objectAttribute(accessible, "class"));
        if (classes.empty()) return std::nullopt;
        return classes;
    }
    if (name == "AXChildren") return childrenOf(accessible, node.pid);
    if (name == "AXParent") {
        AtspiAccessible* parent = atspi_accessible_get_parent(accessible, &error);
        g_clear_error(&error);
        if (!parent) return std::nullopt;
        // An application parent maps to the AppElement for the pid, so walking up from a frame
        // reaches the same object applicationElement returns.
        if (roleName(parent) == "application") {
            g_object_unref(parent);
            return applicationElement(node.pid);
        }
        return treeElement(parent, node.pid);
    }
    return std::nullopt;
}

// Wraps each child that can be read and skips any that fail, so a position in the result may
// differ from the child's index in the tree.
std::vector<AXElement> AtspiAccessibility::childrenOf(AtspiAccessible* accessible, ProcessId pid) {
    GError* error = nullptr;
    const gint count = std::min(atspi_accessible_get_child_count(accessible, &error), maxChildren);
    g_clear_error(&error);
    std::vector<AXElement> children;
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(accessible, i, &error);
        g_clear_error(&error);
        if (AXElement element = treeElement(child, pid)) children.push_back(std::move(element));
    }
    return children;
}

// Walks depth-first, pushing children in reverse so they are visited in order. Only the root and
// showing nodes are descended into, and the first focused node other than the root wins. Once one
// is found, or focusSearchLimit nodes have been looked at, the loop only drains pending to release
// the references it still holds.
AXElement AtspiAccessibility::focusedIn(AtspiAccessible* application, ProcessId pid) {
    // The tree has no "focused element" question; walk the showing part of it, bounded.
    std::vector<AtspiAccessible*> pending{static_cast<AtspiAccessible*>(g_object_ref(application))};
    AXElement focused;
    int visited = 0;
    while (!pending.empty()) {
        AtspiAccessible* node = pending.back();
        pending.pop_back();
        if (!focused && visited++ < focusSearchLimit) {
            if (node != application && hasState(node, ATSPI_STATE_FOCUSED)) {
                // treeElement takes over a reference, so one is added here; the node's own
                // reference is released below like every other node's.
                focused = treeElement(static_cast<AtspiAccessible*>(g_object_ref(node)), pid);
            } else if (node == application || hasState(node, ATSPI_STATE_SHOWING)) {
                GError* error = nullptr;
                const gint count = std::min(atspi_accessible_get_child_count(node, &error), maxChildren);
                g_clear_error(&error);
                for (gint i = count - 1; i >= 0; --i) {
                    AtspiAccessible* child = atspi_accessible_get_child_at_index(node, i, &error);
                    g_clear_error(&error);
                    if (child) pending.push_back(child);
                }
            }
        }
        g_object_unref(node);
    }
    return focused;
}

void AtspiAccessibility::setAttribute(const AXElement& element, std::string_view name, bool value) {
    // "AXManualAccessibility" needs nothing here: applications in the tree expose it whole.
    const auto* window = dynamic_cast<const WindowElement*>(element.get());
    // Only AXMinimized on a window element acts; any other name or element kind is ignored, as the
    // interface reports no outcome.
    if (!window || name != "AXMinimized") return;
    if (value) {
        windows_.minimize(window->window);
    } else {
        windows_.restore(window->window);
    }
}

int AtspiAccessibility::performAction(const AXElement& element, std::string_view name) {
    if (!element) return axNoElement;
    if (const auto* window = dynamic_cast<const WindowElement*>(element.get())) {
        // Windows support only raising, which activates the window through the window manager.
        if (name != "AXRaise") return axActionUnsupported;
        windows_.activate(window->window);
        return axActionDone;
    }
    const auto* node = dynamic_cast<const TreeElement*>(element.get());
    if (!node || name != "AXPress") return axActionUnsupported;
    AtspiAction* action = atspi_accessible_get_action_iface(node->accessible);
    if (!action) return axActionUnsupported;
    GError* error = nullptr;
    const gint count = atspi_action_get_n_actions(action, &error);
    g_clear_error(&error);
    // The action that presses: by its usual names, else the first one.
    gint chosen = count > 0 ? 0 : -1;
    constexpr std::array<std::string_view, 5> pressNames{"click", "press", "activate", "toggle", "push"};
    // With any actions, index 0 is the fallback, and the first action named in pressNames replaces
    // it. For example, actions "expand" and "press" choose 1, while zero actions keep -1 and give
    // the unsupported code.
    for (gint i = 0; i < count; ++i) {
        const std::string actionName = take(atspi_action_get_action_name(action, i, &error), error);
        if (std::find(pressNames.begin(), pressNames.end(), actionName) != pressNames.end()) {
            chosen = i;
            break;
        }
    }
    int result = axActionUnsupported;
    if (chosen >= 0) {
        const gboolean done = atspi_action_do_action(action, chosen, &error);
        g_clear_error(&error);
        // A failed do_action is reported as failed, not as unsupported, so a caller can tell a
        // refused press from a missing one.
        result = done ? axActionDone : axActionFailed;
    }
    g_object_unref(action);
    return result;
}

}  // namespace zibble
