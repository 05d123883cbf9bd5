#include "sim/mornix_side.h"

#include "behaviour/app_delegate.h"

namespace zibble::sim {

HostedCharacter installSimulatedMornixGuy(SimPlatform& p, Timeline& timeline) {
    AppDelegate& mornixGuy = AppDelegate::install(
        MornixSeams{p.clock, p.scheduler, p.mornixButton, p.random, p.bus, p.systemEvents, p.idle,
                    p.workspace, p.accessibility, p.contacts, p.folders,
                    /*senses=*/nullptr, /*tapped=*/{}, /*startDemo=*/{}});
    mornixGuy.onPlay = [&timeline](const PlayedSequence& played) {
        timeline.mornixPlay(played.name, played.totalSeconds, played.interruptible, played.look);
    };
    return HostedCharacter{[&mornixGuy] { mornixGuy.start(); },
                           [&mornixGuy]() -> Button& { return *mornixGuy.button; }};
}

}  // namespace zibble::sim
