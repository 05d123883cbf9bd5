/*
 * Drives the Zibble Bot button as a state machine fed by bus signals, system events, taps and an
 * idle check every 5 s. Handlers only update flags: working, attention, activity, pending result,
 * queued agent trips and announcements. tick reads those flags and chooses the next clip: a
 * shape's loop, its _out or _in transition, or, without a shape, queued one-off clips, working
 * clips or idle clips. play shows frames on scheduler timers and then runs a continuation, usually
 * tick. Interruptible plays can be cut short by interruptAndTick; the others end only by
 * themselves.
 */
#include "zibble/zibble_bot.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "hosting/log.h"
#include "hosting/settings.h"
#include "hosting/signal_transport.h"

namespace zibble {

namespace {

// The order must match the ZibbleActivity enumerators. activityName indexes by the enum's value,
// and activityNamed casts the index back.
constexpr std::array<std::string_view, 5> activityNames{"thinking", "read", "search", "write", "command"};
constexpr std::array<const char*, 6> workingClipNames{"working_a", "working_b", "working_c",
                                                      "working_d", "working_e", "working_f"};
constexpr std::array<const char*, 3> idleClipNames{"idle_a", "idle_b", "idle_d"};

constexpr double shapeLoopSeconds = 4.0;
constexpr double tripLoopSeconds = 2.0;
constexpr double demoPauseSeconds = 0.5;
constexpr double idleCheckInterval = 5.0;
constexpr double resultWindowSeconds = 120.0;
// Shown instead of nothing when there is nothing to play, so that a chain of missing clips waits a while
// on the rest picture instead of choosing again without end.
constexpr double restPauseSeconds = 2.0;
// How many clips that play as nothing may follow one another on one call stack before the rest pause.
constexpr int maxEmptyChain = 8;

const std::string sleepingShape = "sleeping";

// One clip made of parts played one after the other; its name joins the names of the parts that show
// something with "+".
FrameList joined(std::initializer_list<FrameList> parts) {
    // Empty parts add neither frames nor a name. For example, a clip "wave" joined with still(0.5)
    // is named "wave+still". If every part is empty, the result is an unnamed empty list, which
    // play treats as nothing to show.
    FrameList whole;
    for (const FrameList& part : parts) {
        if (part.empty()) continue;
        if (!whole.name.empty()) whole.name += "+";
        whole.name += part.name;
        whole.frames.insert(whole.frames.end(), part.frames.begin(), part.frames.end());
    }
    return whole;
}

}  // namespace

std::string_view activityName(ZibbleActivity activity) {
    return activityNames[static_cast<std::size_t>(activity)];
}

std::optional<ZibbleActivity> activityNamed(std::string_view name) {
    for (std::size_t i = 0; i < activityNames.size(); ++i) {
        if (activityNames[i] == name) return static_cast<ZibbleActivity>(i);
    }
    return std::nullopt;
}

ZibbleBot::ZibbleBot(ZibbleBotSeams seams, const std::filesystem::path& resourcesFolder)
    : ZibbleBot(seams, ZibbleLibrary(resourcesFolder)) {}

ZibbleBot::ZibbleBot(ZibbleBotSeams seams, ZibbleLibrary library)
    : seams_(seams),
      frames_(std::move(library)),
      appControl_(seams.workspace, seams.accessibility),
      self_(std::make_shared<ZibbleBot*>(this)) {}

ZibbleBot::~ZibbleBot() {
    // Handlers given to the bus, the system events and the button check self_; timers are cancelled.
    self_.reset();
    stopFrameTimer();
    if (pendingPoke_) seams_.scheduler.cancel(*pendingPoke_);
    if (idleTimer_) seams_.scheduler.cancel(*idleTimer_);
}

ZibbleBot::Then ZibbleBot::guarded(std::function<void(ZibbleBot&)> work) {
    return [weak = std::weak_ptr<ZibbleBot*>(self_), work = std::move(work)] {
        // Locking fails once self_ is gone, and then the work is skipped.
        if (const std::shared_ptr<ZibbleBot*> self = weak.lock()) work(**self);
    };
}

void ZibbleBot::start() {
    button_ = &seams_.button;
    button_->show(frames_.restImage());
    button_->setTapHandler(guarded([](ZibbleBot& bot) { bot.tapped(); }));

    const bool trusted = seams_.accessibility.trusted(AccessPrompt::no);
    writeLog("started; " + std::to_string(frames_.clips().size()) +
             " animations; Accessibility access: " + (trusted ? "true" : "false"));

    listenForSignals(seams_.bus, seams_.scheduler, settings().zibbleSignalPrefix, zibbleSignalWords,
                     [weak = std::weak_ptr<ZibbleBot*>(self_)](const std::string& word) {
                         if (const std::shared_ptr<ZibbleBot*> self = weak.lock())
                             (*self)->handleSignal(word);
                     });

    seams_.systemEvents.observe(SystemEvent::screenLocked,
                                guarded([](ZibbleBot& bot) { bot.setScreenLocked(true); }));
    seams_.systemEvents.observe(SystemEvent::screenUnlocked,
                                guarded([](ZibbleBot& bot) { bot.setScreenLocked(false); }));
    seams_.systemEvents.observe(SystemEvent::didWake, guarded([](ZibbleBot& bot) { bot.announce("happy"); }));
    seams_.systemEvents.observe(SystemEvent::screensDidWake,
                                guarded([](ZibbleBot& bot) { bot.announce("happy"); }));

    // This captures a raw this rather than going through guarded; the destructor cancels it.
    idleTimer_ = seams_.scheduler.every(idleCheckInterval, [this] { idleCheck(); });

    // Demo mode plays every clip by name in map order and then falls into normal ticking.
    if (settings().demo) {
        std::vector<std::string> names;  // the map keeps them sorted ascending
        for (const auto& entry : frames_.clips())
            names.push_back(entry.first);
        demo(std::move(names));
    } else {
        announce("happy");
    }
}

void ZibbleBot::handleSignal(const std::string& word) {
    writeLog("signal " + word);
    const Instant now = seams_.clock.now();

    if (word == "working") {
        lastWorkSignal_ = now;
        // While already working, this only refreshes lastWorkSignal_ so that tick's working
        // timeout restarts. A re-tick happens only if an attention state was cleared.
        if (zibbleWorking_) {
            const bool hadAttention = std::exchange(needsAttention_, false);
            if (hadAttention) poke();
        } else {
            zibbleWorking_ = true;
            needsAttention_ = false;
            poke();
        }
    } else if (word == "done") {
        if (zibbleWorking_) {
            zibbleWorking_ = false;
            needsAttention_ = false;
            announce("finished");
        } else {
            // When not working, "done" still announces finished if attention was pending.
            // Otherwise it only pokes so that tick re-evaluates.
            const bool hadAttention = std::exchange(needsAttention_, false);
            zibbleWorking_ = false;
            if (hadAttention) {
                announce("finished");
            } else {
                poke();
            }
        }
    } else if (word == "limit" || word == "error") {
        zibbleWorking_ = false;
        needsAttention_ = false;
        announce(word == "limit" ? "sad" : "confused");
    } else if (word == "attention") {
        needsAttention_ = true;
        attentionSince_ = now;
        // A play that is not interruptible is not cut. Its own continuation reaches tick, which
        // then sees needsAttention_.
        if (interruptible_) interruptAndTick();
    } else if (const std::optional<ZibbleActivity> named = activityNamed(word);
               named && *named != ZibbleActivity::thinking) {
        activity_ = *named;
        lastActivitySignal_ = now;
        lastWorkSignal_ = now;
        zibbleWorking_ = true;
        needsAttention_ = false;
        // Clearing the result means that a later passed or failed belongs to this command.
        if (activity_ == ZibbleActivity::command) pendingResult_.reset();
        poke();
    } else if (word == "passed" || word == "failed") {
        // For example, command at t = 0 and "passed" at t = 130 s is ignored, because it falls
        // outside the 120 s window.
        if (activity_ == ZibbleActivity::command && now - lastActivitySignal_ < resultWindowSeconds) {
            pendingResult_ = (word == "passed");
            poke();
        }
    } else if (word == "agents" || word == "agentsback") {
        // true plays a "spawning" trip and false a "receiving" trip. They are consumed in arrival
        // order by chooseWithoutShape.
        agentTrips_.push_back(word == "agents");
        poke();
    } else if (word == "hello") {
        announce("happy");
    }
}

void ZibbleBot::tapped() {
    if (appControl_.appIsFrontmost()) {
        appControl_.putAppAway();
    } else {
        appControl_.bringAppUp();
    }
    reactToTap();
}

void ZibbleBot::tick() {
    const Instant now = seams_.clock.now();
    const Settings& config = settings();
    // Stale flags expire before choosing. A stale activity falls back to thinking while working
    // continues.
    if (zibbleWorking_ && now - lastWorkSignal_ > config.workingTimeout) zibbleWorking_ = false;
    if (needsAttention_ && now - attentionSince_ > config.attentionTimeout) needsAttention_ = false;
    if (zibbleWorking_ && activity_ != ZibbleActivity::thinking &&
        now - lastActivitySignal_ > config.activityTimeout) {
        activity_ = ZibbleActivity::thinking;
    }

    const std::optional<std::string> want = desiredShape(secondsSinceLastInput() > config.sleepAfterIdle);
    const std::optional<std::string> cur = shape_;
    // Branch order: an unchanged shape loops (interruptible); a changed shape first plays its
    // _out; with no shape, a wanted one plays its _in. Transitions are not interruptible, so
    // shape_ changes only when they finish.
    if (cur && want == cur) {
        play(frames_.loop(*cur, shapeLoopSeconds), Interruptible::yes, [this] { tick(); });
    } else if (cur) {
        const bool wasSleeping = (*cur == sleepingShape);
        play(clip(*cur + "_out"), Interruptible::no, [this, wasSleeping] { didLeaveShape(wasSleeping); });
    } else if (want) {
        play(clip(*want + "_in"), Interruptible::no, [this, name = *want] { didEnterShape(name); });
    } else {
        chooseWithoutShape();
    }
}

void ZibbleBot::chooseWithoutShape() {
    // Priority order: announcements, then agent trips, then a command result, then working clips,
    // then idle clips.
    if (!announcements_.empty()) {
        const std::string name = std::move(announcements_.front());
        announcements_.pop_front();
        play(clip(name), Interruptible::no, [this] { tick(); });
    } else if (!agentTrips_.empty()) {
        const std::string base = agentTrips_.front() ? "spawning" : "receiving";
        agentTrips_.pop_front();
        // A trip plays as one uninterruptible clip: in, a 2 s loop, then out. A missing loop
        // becomes 2 s of the rest picture.
        play(joined({clip(base + "_in"), frames_.loop(base, tripLoopSeconds), clip(base + "_out")}),
             Interruptible::no, [this] { tick(); });
    } else if (pendingResult_) {
        const bool passed = *std::exchange(pendingResult_, std::nullopt);
        play(clip(passed ? "approving" : "failed"), Interruptible::no, [this] { tick(); });
    } else if (zibbleWorking_) {
        playWorkingClip();
    } else {
        playIdle();
    }
}

void ZibbleBot::playWorkingClip() {
    bool anyWorkingClip = false;
    for (const char* name : workingClipNames)
        anyWorkingClip = anyWorkingClip || !frames_.clip(name).empty();
    if (!anyWorkingClip) {
        // Choosing again at once would find nothing again: rest a while, still open to any change.
        play(frames_.still(restPauseSeconds), Interruptible::yes, [this] { tick(); });
        return;
    }
    const int pick = seams_.random.uniformInt(0, static_cast<int>(workingClipNames.size()) - 1);
    play(clip(workingClipNames[static_cast<std::size_t>(pick)]), Interruptible::yes, [this] { tick(); });
}

void ZibbleBot::playIdle() {
    std::string name;
    // A 1 in 20 chance of playing "curious".
    if (seams_.random.uniformInt(1, 20) == 1) {
        name = "curious";
    } else {
        const int pick = seams_.random.uniformInt(0, static_cast<int>(idleClipNames.size()) - 1);
        name = idleClipNames[static_cast<std::size_t>(pick)];
    }
    // From 4 to 10 s, both ends included.
    const double pause = seams_.random.uniformReal(4.0, std::nextafter(10.0, 11.0));
    // The pause and the idle clip are both interruptible, so a signal can cut into either of them.
    play(frames_.still(pause), Interruptible::yes,
         [this, name] { play(clip(name), Interruptible::yes, [this] { tick(); }); });
}

void ZibbleBot::poke() {
    if (!interruptible_) return;  // what plays now ends in a tick itself
    // holdUntil_ keeps a new shape on screen for at least shapeHold. An earlier poke is deferred
    // to the hold's end, and only one deferred poke is pending at a time.
    const double wait = holdUntil_ - seams_.clock.now();
    if (wait <= 0) {
        interruptAndTick();
        return;
    }
    if (pendingPoke_) return;
    pendingPoke_ = seams_.scheduler.after(wait, [this] {
        pendingPoke_.reset();
        poke();
    });
}

void ZibbleBot::announce(const std::string& name) {
    // Announcements of missing clips are dropped, so the queue only holds names that show
    // something.
    if (frames_.clip(name).empty()) return;
    announcements_.push_back(name);
    if (interruptible_) interruptAndTick();
}

void ZibbleBot::interruptAndTick() {
    stopFrameTimer();
    tick();
}

void ZibbleBot::stopFrameTimer() {
    if (frameTimer_) seams_.scheduler.cancel(*std::exchange(frameTimer_, std::nullopt));
}

FrameList ZibbleBot::clip(const std::string& name) const {
    FrameList found = frames_.clip(name);
    // This guarantees the list carries the requested name when the stored one is empty.
    if (found.name.empty()) found.name = name;
    return found;
}

void ZibbleBot::play(FrameList clip, Interruptible interruptible, Then then) {
    stopFrameTimer();
    // The flag is set before the empty check, so an empty clip still leaves interruptible_ as
    // requested.
    interruptible_ = (interruptible == Interruptible::yes);
    if (clip.empty()) {
        // emptyChainDepth_ counts nested continuations on one call stack. For example, after 8
        // missing clips in a row, the ninth becomes a 2 s still. The depth drops again as the
        // calls return.
        if (emptyChainDepth_ >= maxEmptyChain) {
            // A long run of missing clips: wait on the rest picture instead of recursing further.
            clip = frames_.still(restPauseSeconds);
        } else {
            ++emptyChainDepth_;
            then();
            --emptyChainDepth_;
            return;
        }
    }
    // The hook sees only clips that are actually shown, never skipped empty ones.
    if (onPlay_) onPlay_(clip, interruptible);
    // Every frame's timer shares one copy of the list instead of copying the frames.
    showFrame(std::make_shared<const FrameList>(std::move(clip)), 0, std::move(then));
}

void ZibbleBot::showFrame(std::shared_ptr<const FrameList> clip, std::size_t index, Then then) {
    // The index is always below the list's size: play never passes an empty list, and the timer
    // advances only while index + 1 < size.
    const Frame& frame = clip->frames[index];
    seams_.button.show(frame.image);
    const double secs = frame.secs;
    // Each frame's duration schedules the next frame. The timer id is kept so that stopFrameTimer
    // can cut the play short.
    frameTimer_ = seams_.scheduler.after(secs, [this, clip = std::move(clip), index, then = std::move(then)] {
        frameTimer_.reset();
        if (index + 1 < clip->size()) {
            showFrame(clip, index + 1, then);
        } else {
            const Then next = then;  // the timer's own copy goes away with the timer
            next();
        }
    });
}

std::optional<std::string> ZibbleBot::desiredShape(bool idleLong) const {
    // Priority order: locked, then idle long while not busy, then attention, then the activity
    // shape. Queued one-off clips suppress the activity shape so that tick leaves it to play them.
    // "read" has no shape and plays working clips.
    if (screenLocked_) return sleepingShape;
    if (idleLong && !zibbleWorking_ && !needsAttention_) return sleepingShape;
    if (needsAttention_) return "alerting";
    if (announcements_.empty() && agentTrips_.empty() && !pendingResult_ && zibbleWorking_) {
        switch (activity_) {
            case ZibbleActivity::thinking:
                return "thinking";
            case ZibbleActivity::read:
                return std::nullopt;
            case ZibbleActivity::search:
                return "searching";
            case ZibbleActivity::write:
                return "writing";
            case ZibbleActivity::command:
                return "progress";
        }
    }
    return std::nullopt;
}

void ZibbleBot::didEnterShape(const std::string& name) {
    shape_ = name;
    asleep_ = (name == sleepingShape);
    // The hold starts counting when the _in transition ends.
    holdUntil_ = seams_.clock.now() + settings().shapeHold;
    tick();
}

void ZibbleBot::didLeaveShape(bool wasSleeping) {
    shape_.reset();
    if (!wasSleeping) {
        tick();
        return;
    }
    asleep_ = false;
    // Leaving sleep plays "waking" before anything else is chosen.
    play(clip("waking"), Interruptible::no, [this] { tick(); });
}

void ZibbleBot::setScreenLocked(bool flag) {
    screenLocked_ = flag;
    if (interruptible_) interruptAndTick();
}

void ZibbleBot::idleCheck() {
    const bool idleLong = secondsSinceLastInput() > settings().sleepAfterIdle;
    // A poke happens only when the sleep shape disagrees with idleness. A locked screen already
    // keeps the shape sleeping.
    if (idleLong != (shape_ == sleepingShape) && !screenLocked_) poke();
}

void ZibbleBot::demo(std::vector<std::string> names) {
    if (names.empty()) {
        tick();
        return;
    }
    std::string first = std::move(names.front());
    names.erase(names.begin());
    writeLog("demo: " + first);
    // Each clip is followed by a 0.5 s pause and cannot be interrupted. The remaining names ride
    // in the continuation, and after the last one tick takes over.
    play(joined({clip(first), frames_.still(demoPauseSeconds)}), Interruptible::no,
         [this, rest = std::move(names)] { demo(rest); });
}

void ZibbleBot::reactToTap() {
    // A tap acknowledges attention instead of playing a reaction.
    if (needsAttention_) {
        needsAttention_ = false;
        if (interruptible_) interruptAndTick();
        return;
    }
    // There is no reaction while a shape is showing or an uninterruptible clip is playing.
    if (!interruptible_ || shape_) return;
    const char* name = seams_.random.uniformInt(0, 1) == 0 ? "laughing" : "excited";
    play(clip(name), Interruptible::no, [this] { tick(); });
}

double ZibbleBot::secondsSinceLastInput() const {
    return seams_.idle.secondsSinceLastInput();
}

}  // namespace zibble
