#include "platform/linux/mornix_hosting.h"

#include "behaviour/app_delegate.h"
#include "util/folders.h"

namespace zibble {

HostedCharacter installMornixGuy(const MornixPlatform& p) {
    // His probes of the machine, his tap action and his demo reel are not part of this build yet: he skips
    // the poll steps that need them, a tap on him does nothing and a demo option plays his greeting.
    AppDelegate& mornixGuy = AppDelegate::install(
        MornixSeams{p.clock, p.scheduler, p.button, p.random, p.bus, p.systemEvents, p.idle, p.workspace,
                    p.accessibility, p.contacts, foldersFromEnvironment(),
                    /*senses=*/nullptr, /*tapped=*/{}, /*startDemo=*/{}});
    return HostedCharacter{[&mornixGuy] { mornixGuy.start(); },
                           [&mornixGuy]() -> Button& { return *mornixGuy.button; }};
}

}  // namespace zibble
