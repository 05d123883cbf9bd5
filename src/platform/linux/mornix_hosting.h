#pragma once

#include "hosting/host.h"
#include "platform/accessibility.h"
#include "platform/button.h"
#include "platform/clock.h"
#include "platform/contacts.h"
#include "platform/idle.h"
#include "platform/notification_bus.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "platform/system_events.h"
#include "platform/workspace.h"

namespace zibble {

class MornixSenses;

// The desktop services the Mornix guy runs on; all outlive him.
struct MornixPlatform {
    Clock& clock;
    Scheduler& scheduler;
    Button& button;
    Random& random;
    NotificationBus& bus;
    SystemEvents& systemEvents;
    Idle& idle;
    Workspace& workspace;
    Accessibility& accessibility;
    Contacts& contacts;
    // His probes of the machine; none: he skips the poll steps that need them.
    MornixSenses* senses = nullptr;
};

// Creates the Mornix guy's one controller on these services (the first call does) and hands the host its
// start and its button.
HostedCharacter installMornixGuy(const MornixPlatform& platform);

}  // namespace zibble
