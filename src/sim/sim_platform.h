#pragma once

#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/contacts.h"
#include "platform/idle.h"
#include "platform/notification_bus.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "platform/system_events.h"
#include "platform/workspace.h"
#include "sim/scripted_seams.h"
#include "util/folders.h"

namespace zibble::sim {

// Everything both characters run on in a simulation; owned by the run, outlives both characters.
struct SimPlatform {
    Clock& clock;
    Scheduler& scheduler;
    Random& random;
    NotificationBus& bus;
    SystemEvents& systemEvents;
    Idle& idle;
    Workspace& workspace;
    Accessibility& accessibility;
    Contacts& contacts;
    Assertions& assertions;
    Power& power;
    InstallerActivity& installers;
    ScriptedButton& zibbleButton;
    ScriptedButton& mornixButton;
    // The folders under the simulated home: logs, downloads, the assistant's data, and the resources.
    Folders folders;
};

}  // namespace zibble::sim
