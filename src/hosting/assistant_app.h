#pragma once

#include <optional>

#include "platform/accessibility.h"
#include "platform/workspace.h"

namespace zibble {

// The lookups both characters make of their assistant's app, known only by its app id.

// The process id of the app's first running instance; none when it does not run.
std::optional<ProcessId> firstRunningInstance(Workspace& workspace, const AppId& app);

// Whether the app is the frontmost application.
bool isAppFrontmost(Workspace& workspace, const AppId& app);

// The accessibility element of the app's first running instance, asked to build its tree (web-content apps
// build it only when asked); null when the app does not run or has no element.
AXElement assistantAppElement(Workspace& workspace, Accessibility& accessibility, const AppId& app);

}  // namespace zibble
