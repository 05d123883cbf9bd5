/*
 * Builds the Mornix guy's controller from the platform services and the folders read from the
 * environment, wires his tap and demo handlers, and returns closures the host uses to start him
 * and to reach his button.
 */
#include "platform/linux/mornix_hosting.h"

#include "behaviour/app_delegate.h"
#include "behaviour/demo_reel.h"
#include "behaviour/taps.h"
#include "util/folders.h"

namespace zibble {

HostedCharacter installMornixGuy(const MornixPlatform& p) {
    AppDelegate& mornixGuy = AppDelegate::install(MornixSeams{
        p.clock, p.scheduler, p.button, p.random, p.bus, p.systemEvents, p.idle, p.workspace, p.accessibility,
        p.contacts, foldersFromEnvironment(), p.senses, [](AppDelegate& mornix) { tapped(mornix); },
        [](AppDelegate& mornix, DemoLooks looks) { startDemo(mornix, looks); }});
    // Starting is left to the host, so nothing runs until it calls the first closure.
    return HostedCharacter{[&mornixGuy] { mornixGuy.start(); },
                           [&mornixGuy]() -> Button& { return *mornixGuy.button; }};
}

}  // namespace zibble
