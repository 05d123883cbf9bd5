#include "behaviour/app_delegate.h"
#include "figure/anim_support.h"
#include "figure/animations.h"
#include "figure/scenes.h"

namespace zibble {

namespace {

// The assistant counts as working this long after its last work signal.
constexpr double workingTimeout = 300.0;
// An attention request stands this long at most.
constexpr double attentionTimeout = 900.0;
// Without a new activity signal the activity falls back to typing after this long.
constexpr double activityTimeout = 6.0;
// The user counts as away after this much idle time.
constexpr double dozeAfterIdleByDay = 180.0;
constexpr double dozeAfterIdleAtNight = 90.0;
// The rest image stays between idle flourishes for a random time in this range.
constexpr double restHoldShortest = 4.0;
constexpr double restHoldLongest = 10.0;
// Watching a video, the popcorn is held this long (random within the range).
constexpr double watchHoldShortest = 2.0;
constexpr double watchHoldLongest = 6.0;

// The rest image for a random while, then an idle flourish, as one list.
FrameList restThenFlourish(bool night, Random& random) {
    const double hold = anim::uniformClosed(random, restHoldShortest, restHoldLongest);
    FrameList flourish = idleFlourish(night, random);
    FrameList list{"rest+" + flourish.name, {Frame{restImage(), hold}}};
    list.frames.insert(list.frames.end(), flourish.frames.begin(), flourish.frames.end());
    return list;
}

}  // namespace

std::function<void()> AppDelegate::thenTick() {
    return [this] { tick(); };
}

template <typename Field, typename Value>
std::function<void()> AppDelegate::thenSet(Field AppDelegate::*field, Value value) {
    return [this, field, value] {
        this->*field = value;
        tick();
    };
}

void AppDelegate::dropEverything() {
    held.reset();
    inChair = false;
    holdingBoom = false;
    onBed = false;
}

void AppDelegate::tick() {
    const Instant now = clock_.now();

    // Expiry of the assistant's state.
    if (mornixWorking && now - lastWorkSignal > workingTimeout) mornixWorking = false;
    if (needsAttention && now - attentionSince > attentionTimeout) needsAttention = false;
    if (mornixWorking && activity != Activity::typing && now - lastActivitySignal > activityTimeout)
        activity = Activity::typing;

    // The first rule whose condition holds plays; the numbers name the rules.
    if (screenLocked) {
        dropEverything();
        carryingBox = false;
        if (asleep) return play(sleepLoop(), Interruptible::yes, thenTick());  // 1a
        asleep = true;
        return play(fallAsleep(), Interruptible::no, thenTick());  // 1b
    }
    if (needsAttention) {  // 2
        dropEverything();
        asleep = false;
        return play(attentionIsQuestion ? question() : attention(), Interruptible::yes, thenTick());
    }
    if (!announcements.empty()) {  // 3
        dropEverything();
        asleep = false;
        Announcement first = std::move(announcements.front());
        announcements.pop_front();
        return play(std::move(first.frames), Interruptible::no, thenTick());
    }
    if (!agentTrips.empty()) {  // 4
        asleep = false;
        const bool leaving = agentTrips.front();
        agentTrips.pop_front();
        return play(agentTrip(lastShown, leaving), Interruptible::no, thenTick());
    }

    // Dictation and calls come before anything the assistant does.
    if (listening) {
        asleep = false;
        if (holdingBoom) return play(boomLoop(random_), Interruptible::yes, thenTick());  // 5a
        if (inChair)
            return play(chairStop(), Interruptible::no, thenSet(&AppDelegate::inChair, false));  // 5b
        held.reset();  // 5c: the prop and the bed go at once
        onBed = false;
        return play(boomStart(), Interruptible::no, thenSet(&AppDelegate::holdingBoom, true));
    }
    if (holdingBoom)
        return play(boomStop(), Interruptible::no, thenSet(&AppDelegate::holdingBoom, false));  // 6
    if (onCall) {
        asleep = false;
        if (onBed) return play(bedCallLoop(), Interruptible::yes, thenTick());  // 7a
        if (held)                                                               // 7b
            return play(stopAnimation(*held), Interruptible::no,
                        thenSet(&AppDelegate::held, std::optional<Activity>()));
        if (inChair)
            return play(chairStop(), Interruptible::no, thenSet(&AppDelegate::inChair, false));  // 7c
        return play(bedStart(), Interruptible::no, thenSet(&AppDelegate::onBed, true));          // 7d
    }
    if (onBed) {  // 8
        asleep = false;
        return play(bedStop(), Interruptible::no, thenSet(&AppDelegate::onBed, false));
    }

    // The assistant's work.
    if (held == Activity::command && pendingResult) {  // 9
        const bool passed = *pendingResult;
        pendingResult.reset();
        return play(passed ? commandPassed() : commandFailed(), Interruptible::no, thenTick());
    }
    if (mornixWorking) {
        if (!held && inChair)  // 10a
            return play(chairStop(), Interruptible::no, thenSet(&AppDelegate::inChair, false));
        if (!held) {  // 10b: what follows keeps the activity chosen now
            asleep = false;
            const Activity chosen = activity;
            return play(startAnimation(chosen), Interruptible::no,
                        thenSet(&AppDelegate::held, std::optional<Activity>(chosen)));
        }
        if (*held != activity)  // 10c
            return play(stopAnimation(*held), Interruptible::no,
                        thenSet(&AppDelegate::held, std::optional<Activity>()));
        return play(loopAnimation(activity, random_), Interruptible::yes, thenTick());  // 10d
    }
    if (held)  // 11
        return play(stopAnimation(*held), Interruptible::no,
                    thenSet(&AppDelegate::held, std::optional<Activity>()));

    // What the machine does.
    if (videoPlaying) {
        asleep = false;
        if (inChair && channelChangePending) {  // 12a
            channelChangePending = false;
            return play(channelChange(), Interruptible::no, thenTick());
        }
        if (inChair)  // 12b
            return play(watchLoop(watchHoldShortest, watchHoldLongest, random_), Interruptible::yes,
                        thenTick());
        return play(chairStart(), Interruptible::no, thenSet(&AppDelegate::inChair, true));  // 12c
    }
    if (inChair) return play(chairStop(), Interruptible::no, thenSet(&AppDelegate::inChair, false));  // 13
    if (downloading) {
        asleep = false;
        if (carryingBox) return play(boxLoop(), Interruptible::yes, thenTick());               // 14a
        return play(boxStart(), Interruptible::no, thenSet(&AppDelegate::carryingBox, true));  // 14b
    }
    if (carryingBox) {  // 15
        asleep = false;
        return play(boxStop(), Interruptible::no, thenSet(&AppDelegate::carryingBox, false));
    }

    // The user and the hour.
    const bool night = isNight();
    if (idle_.secondsSinceLastInput() > (night ? dozeAfterIdleAtNight : dozeAfterIdleByDay)) {  // 16
        asleep = true;
        return play(doze(), Interruptible::yes, thenTick());
    }
    if (asleep) {  // 17
        asleep = false;
        return play(wake(), Interruptible::no, thenTick());
    }
    if (musicPlaying) return play(musicLoop(), Interruptible::yes, thenTick());  // 18
    if (!night || anim::coinFlip(random_))                                       // 19a
        return play(restThenFlourish(night, random_), Interruptible::yes, thenTick());
    return play(nightIdle(random_), Interruptible::yes, thenTick());  // 19b
}

}  // namespace zibble
