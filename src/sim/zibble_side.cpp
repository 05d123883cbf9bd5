/*
 * Builds the Zibble Bot from the simulated platform's seams and resources folder, and reports each
 * clip it plays to the timeline. The closures from hosted refer to the bot, so this object must
 * outlive the host's use of them.
 */
#include "sim/zibble_side.h"

#include "zibble/zibble_bot.h"

namespace zibble::sim {

ZibbleSide::ZibbleSide(SimPlatform& p, Timeline& timeline)
    : bot_(std::make_unique<ZibbleBot>(ZibbleBotSeams{p.clock, p.scheduler, p.zibbleButton, p.random, p.bus,
                                                      p.systemEvents, p.workspace, p.accessibility, p.idle},
                                       p.folders.resources)) {
    // The timeline is captured by reference, so it has to outlive the bot.
    bot_->setPlayObserver([&timeline](const FrameList& clip, Interruptible interruptible) {
        timeline.zibblePlay(clip.name, clip.totalSeconds(), interruptible == Interruptible::yes);
    });
}

ZibbleSide::~ZibbleSide() = default;

HostedCharacter ZibbleSide::hosted() {
    ZibbleBot& bot = *bot_;
    return HostedCharacter{[&bot] { bot.start(); }, [&bot]() -> Button& { return *bot.button(); }};
}

}  // namespace zibble::sim
