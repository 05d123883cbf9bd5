#include "sim/mornix_side.h"

#include <memory>

#include "behaviour/app_delegate.h"
#include "behaviour/demo_reel.h"
#include "behaviour/taps.h"
#include "senses/machine_senses.h"

namespace zibble::sim {

HostedCharacter installSimulatedMornixGuy(SimPlatform& p, Timeline& timeline) {
    // His probes are the machine's own, reading the scripted claims, battery and files; his tap action and
    // demo reel are the companion's. Like him, the probes live until the process ends.
    static MachineSenses* senses = new MachineSenses(
        MachineSensesSeams{&p.assertions, p.workspace, p.installers, p.power, p.contacts, p.folders});
    AppDelegate& mornixGuy = AppDelegate::install(MornixSeams{
        p.clock, p.scheduler, p.mornixButton, p.random, p.bus, p.systemEvents, p.idle, p.workspace,
        p.accessibility, p.contacts, p.folders, senses, [](AppDelegate& mornix) { tapped(mornix); },
        [](AppDelegate& mornix, DemoLooks looks) { startDemo(mornix, looks); }});
    mornixGuy.onPlay = [&timeline](const PlayedSequence& played) {
        timeline.mornixPlay(played.name, played.totalSeconds, played.interruptible, played.look);
    };
    return HostedCharacter{[&mornixGuy] { mornixGuy.start(); },
                           [&mornixGuy]() -> Button& { return *mornixGuy.button; }};
}

}  // namespace zibble::sim
