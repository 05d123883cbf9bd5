#include "behaviour/demo_reel.h"

#include <utility>

#include "figure/animations.h"
#include "figure/scenes.h"

namespace zibble {

namespace {

constexpr double pauseSeconds = 1.0;
// Watching in the armchair, the popcorn is held this long in the reel.
constexpr double demoWatchHold = 1.5;
// The laptop frames the agents leave from and come back to.
constexpr std::size_t agentsLeaveOver = 10;
constexpr std::size_t agentsReturnOver = 11;

constexpr Look plainLook{};

// The parts played one after another as one list, named by its parts joined with "+".
FrameList inSequence(std::vector<FrameList> parts) {
    FrameList list;
    for (FrameList& part : parts) {
        if (!list.name.empty()) list.name += "+";
        list.name += part.name;
        list.frames.insert(list.frames.end(), part.frames.begin(), part.frames.end());
    }
    return list;
}

FrameList repeated(const FrameList& part, int times) {
    return inSequence(std::vector<FrameList>(static_cast<std::size_t>(times), part));
}

DemoItem paused(FrameList frames, Look look) {
    return DemoItem{inSequence({std::move(frames), demoPause()}), look};
}

// What --demo shows after the plain scenes: the looks at work.
std::vector<DemoItem> showcase(Random& random) {
    std::vector<DemoItem> items;
    items.push_back(paused(inSequence({musicLoop(), typingStart(), typingLoop(), typingStop()}),
                           Look{std::nullopt, true, 0}));
    items.push_back(paused(inSequence({nightIdle(random), idleFlourish(true, random), doze()}),
                           Look{Hat::nightcap, false, 0}));
    // The two flushes of typing run straight into each other and into the next item.
    items.push_back(DemoItem{repeated(typingCycle(), 4), Look{std::nullopt, false, 1}});
    items.push_back(DemoItem{repeated(typingCycle(), 4), Look{std::nullopt, false, 2}});
    items.push_back(paused(typingLoop(), Look{std::nullopt, false, 3}));
    items.push_back(paused(inSequence({birthdayParty(), lookAround()}), Look{Hat::party, false, 0}));
    return items;
}

}  // namespace

FrameList demoPause() {
    return FrameList{"pause", {Frame{restImage(), pauseSeconds}}};
}

std::vector<FrameList> demoScenes(Random& random) {
    const std::vector<ImageRef>& laptop = laptopImages();
    // Arguments are evaluated in an unspecified order; the built parts are made one statement at a time so
    // that a seeded reel is the same on every compiler.
    FrameList firstReading = readingLoop(random);
    FrameList secondReading = readingLoop(random);
    FrameList firstBoom = boomLoop(random);
    FrameList secondBoom = boomLoop(random);
    FrameList firstWatch = watchLoop(demoWatchHold, demoWatchHold, random);
    FrameList secondWatch = watchLoop(demoWatchHold, demoWatchHold, random);
    FrameList candleLight = nightIdle(random);
    FrameList nightFlourish = idleFlourish(true, random);
    return {
        /*  1 */ hello(),
        /*  2 */ inSequence({typingStart(), typingLoop(), typingStop()}),
        /*  3 */ inSequence({readingStart(), firstReading, secondReading, readingStop()}),
        /*  4 */ inSequence({surfingStart(), surfingLoop(), surfingStop()}),
        /*  5 */
        inSequence(
            {commandStart(), commandLoop(), commandPassed(), commandLoop(), commandFailed(), commandStop()}),
        /*  6 */
        inSequence({typingLoop(), agentTrip(laptop[agentsLeaveOver], true), typingLoop(),
                    agentTrip(laptop[agentsReturnOver], false)}),
        /*  7 */ attention(),
        /*  8 */ question(),
        /*  9 */ inSequence({boomStart(), firstBoom, secondBoom, boomStop()}),
        /* 10 */ inSequence({bedStart(), bedCallLoop(), bedCallLoop(), bedStop()}),
        /* 11 */ inSequence({chairStart(), firstWatch, channelChange(), secondWatch, chairStop()}),
        /* 12 */ inSequence({boxStart(), boxLoop(), boxStop()}),
        /* 13 */ musicLoop(),
        /* 14 */ inSequence({candleLight, nightFlourish, doze()}),
        /* 15 */ birthdayParty(),
        /* 16 */ limitSlow(),
        /* 17 */ limitStop(),
        /* 18 */ limitReset(),
        // The idle flourishes one by one, in the order the idle choice lists them.
        /* 19 */ blink(),
        /* 20 */ doubleBlink(),
        /* 21 */ lookAround(),
        /* 22 */ sparkle(),
        /* 23 */ stretch(),
        /* 24 */ tapReaction(),
        /* 25 */ inSequence({fallAsleep(), sleepLoop(), wake()}),
    };
}

DemoReel demoReel(DemoLooks looks, Random& random) {
    const std::vector<FrameList> scenes = demoScenes(random);
    DemoReel reel;
    if (looks == DemoLooks::all) {
        for (const FrameList& scene : scenes)
            for (const Look& look : demoLooks)
                reel.push_back(paused(scene, look));
        return reel;
    }
    for (const FrameList& scene : scenes)
        reel.push_back(paused(scene, plainLook));
    for (DemoItem& item : showcase(random))
        reel.push_back(std::move(item));
    return reel;
}

void startDemo(AppDelegate& mornix, DemoLooks looks) {
    playDemo(mornix, std::make_shared<const DemoReel>(demoReel(looks, mornix.random())), 0);
}

void playDemo(AppDelegate& mornix, std::shared_ptr<const DemoReel> reel, std::size_t index) {
    if (index >= reel->size()) {
        mornix.forcedLook.reset();
        mornix.tick();
        return;
    }
    const DemoItem& item = (*reel)[index];
    mornix.forcedLook = item.look;
    mornix.play(item.frames, Interruptible::no,
                [&mornix, reel, index] { playDemo(mornix, reel, index + 1); });
}

}  // namespace zibble
