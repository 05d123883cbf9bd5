/*
 * Runs the controller that owns the figure's button: startup, the two polls, the queue of one-off
 * sequences and the usage-file checks. install creates one controller on the heap and keeps it in
 * a file-level pointer, and shared aborts if asked before that. start hooks up the tap, the signal
 * listener, the system events and two repeating polls, then plays the greeting or the demo. Every
 * callback it registers first checks a weak pointer to lifetime_, so none runs once the controller
 * is destroyed. Polls and events change state fields and call refresh, which re-runs tick only
 * after the greeting has begun and while the current sequence may be cut.
 */
#include "behaviour/app_delegate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "figure/animations.h"
#include "hosting/log.h"
#include "hosting/settings.h"
#include "hosting/signal_transport.h"

namespace zibble {

namespace {

// Periods in seconds of the two repeating polls registered in start.
constexpr double slowPollInterval = 15.0;
constexpr double fastPollInterval = 1.5;

// Never destroyed: the controller lives as long as the process.
AppDelegate* sharedInstance = nullptr;

// 0 above 20 %; otherwise one step per five points below 20, from 1 up to 3.
int rednessForBattery(int percentage) {
    if (percentage > 20) return 0;
    // Worked values: 21 gives 0, 20 gives (0/5)+1 = 1, 15 gives 2, 10 gives 3, and 0 gives min(4,
    // 2)+1 = 3, so the cap keeps the result at 3 or below.
    return std::min((20 - percentage) / 5, 2) + 1;
}

double secondsSince1970(Instant t) {
    // Turns nanoseconds into seconds as a double, for example 1,500,000,000 nanos into 1.5.
    return static_cast<double>(t.nanos) / 1e9;
}

}  // namespace

// Only stores the seams; the first picture to remember is the rest image, and the limit file paths
// are derived from the folders.
AppDelegate::AppDelegate(MornixSeams seams)
    : lastShown(restImage()),
      clock_(seams.clock),
      scheduler_(seams.scheduler),
      seamButton_(seams.button),
      random_(seams.random),
      bus_(seams.bus),
      systemEvents_(seams.systemEvents),
      idle_(seams.idle),
      workspace_(seams.workspace),
      accessibility_(seams.accessibility),
      contacts_(seams.contacts),
      limitFiles_(limitFilesIn(seams.folders)),
      senses_(seams.senses),
      tapAction_(std::move(seams.tapped)),
      startDemo_(std::move(seams.startDemo)) {}

AppDelegate::~AppDelegate() = default;

AppDelegate& AppDelegate::install(MornixSeams seams) {
    // A second call drops the seams it was given and returns the existing controller.
    if (!sharedInstance) sharedInstance = new AppDelegate(std::move(seams));
    return *sharedInstance;
}

AppDelegate& AppDelegate::shared() {
    if (!sharedInstance) {
        std::fputs("AppDelegate::shared used before install\n", stderr);
        // Aborts so that no caller gets a reference through a null pointer.
        std::abort();
    }
    return *sharedInstance;
}

std::function<void()> AppDelegate::whileAlive(std::function<void()> work) {
    // The lambda holds only a weak pointer to lifetime_. That pointer expires when the
    // controller's shared_ptr is destroyed, so work, which captures this, is skipped and never
    // touches a dead object.
    return [alive = std::weak_ptr<int>(lifetime_), work = std::move(work)] {
        if (!alive.expired()) work();
    };
}

void AppDelegate::start() {
    if (contacts_.authorizationStatus() == ContactsAuthorization::notDetermined) {
        // Whatever the answer, look the birthday up again at the next poll.
        contacts_.requestAccess([alive = std::weak_ptr<int>(lifetime_), this](bool) {
            if (!alive.expired()) birthdayCheckedAt = farPast;
        });
    }

    button = &seamButton_;
    button->show(restImage());
    button->setTapHandler(whileAlive([this] { tapped(); }));

    writeMornixLog(std::string("started; Accessibility access: ") +
                   (accessibility_.trusted(AccessPrompt::no) ? "true" : "false"));

    // The strip item gets the button only after the button has its image and tap handler.
    item.view = button;

    listenForSignals(bus_, scheduler_, std::string(mornixSignalPrefix), std::span(mornixSignalWords),
                     [alive = std::weak_ptr<int>(lifetime_), this](const std::string& word) {
                         if (!alive.expired()) handleSignal(word);
                     });

    systemEvents_.observe(SystemEvent::screenLocked, whileAlive([this] { setScreenLocked(true); }));
    systemEvents_.observe(SystemEvent::screenUnlocked, whileAlive([this] { setScreenLocked(false); }));
    // Both wake events announce "hello". announce drops a name that is already queued, so two
    // wakes before it plays queue one greeting.
    for (SystemEvent wake : {SystemEvent::didWake, SystemEvent::screensDidWake})
        systemEvents_.observe(wake, whileAlive([this] { announce("hello", hello()); }));

    // Checks once at start so usage and battery need not wait 15 s for the first slow poll.
    checkLimits();
    updateRedness();
    scheduler_.every(slowPollInterval, whileAlive([this] { slowPoll(); }));
    scheduler_.every(fastPollInterval, whileAlive([this] { fastPoll(); }));

    // Set before the greeting or demo begins, so from here on refresh may reach tick, limited only
    // by interruptible.
    greetingStarted_ = true;
    const Settings& options = settings();
    if ((options.demo || options.demoAll) && startDemo_) {
        startDemo_(*this, options.demoAll ? DemoLooks::all : DemoLooks::showcase);
    } else {
        play(hello(), Interruptible::no, thenTick());
    }
}

void AppDelegate::refresh() {
    // An early return loses nothing: tick reads the state fields when the current sequence ends,
    // so the change shows then.
    if (!greetingStarted_ || !interruptible) return;
    if (frameTimer) {
        // Cancels the pending frame step first, so the old sequence does not keep advancing
        // alongside the one tick starts.
        scheduler_.cancel(*frameTimer);
        frameTimer.reset();
    }
    tick();
}

void AppDelegate::announce(const std::string& name, FrameList frames) {
    // Matches by name only: if "slow" is queued, a second "slow" is dropped even with other
    // frames, and the queued frames stay.
    const bool queued = std::any_of(announcements.begin(), announcements.end(),
                                    [&](const Announcement& entry) { return entry.name == name; });
    if (queued) return;
    announcements.push_back({name, std::move(frames)});
    refresh();
}

bool AppDelegate::isNight() const {
    const int hour = clock_.local(clock_.now()).hour;
    // For example 22:59 is not night and 23:00 is; 05:00 is day again.
    return hour < 5 || hour > 22;
}

bool AppDelegate::isBirthdayToday() const {
    if (!birthday) return false;
    const LocalDateTime today = clock_.local(clock_.now());
    // The year is ignored, so the day matches every year.
    return today.month == birthday->month && today.day == birthday->day;
}

void AppDelegate::updateRedness() {
    if (!senses_) return;  // no battery probe: as if there were no battery
    // When the probe reports no percentage, redness keeps its last value.
    if (std::optional<int> percentage = senses_->batteryPercent()) redness = rednessForBattery(*percentage);
}

void AppDelegate::setScreenLocked(bool locked) {
    screenLocked = locked;
    refresh();
}

void AppDelegate::slowPoll() {
    checkLimits();
    updateRedness();
}

void AppDelegate::fastPoll() {
    // Every step asks a probe of the machine; without the probes there is nothing to poll.
    if (!senses_) return;
    const std::set<std::int64_t> videoIDs = senses_->videoAssertionIDs();
    const bool takingDictation = senses_->assistantUsesMicrophone();
    // Refreshes only when the value flips, so steady dictation does not restart the sequence every
    // 1.5 s.
    if (takingDictation != listening) {
        listening = takingDictation;
        refresh();
    }
    // These probe calls write the controller's fields themselves; this method calls no refresh for
    // them.
    senses_->updateVideo(*this, videoIDs);
    senses_->updateCall(*this);
    const bool busy = senses_->isDownloading();
    if (busy != downloading) {
        downloading = busy;
        refresh();
    }
    senses_->updateMusic(*this);
    senses_->checkBirthday(*this);
}

void AppDelegate::tapped() {
    if (tapAction_) tapAction_(*this);
}

void AppDelegate::checkLimits() {
    // The tracking maps are wrapped together with the current time in seconds, and each
    // announcement the check reports is mapped to a named sequence.
    zibble::checkLimits(limitFiles_, secondsSince1970(clock_.now()),
                        LimitTracking{upcomingResets, shownLimitLevel, lastDesktopUsage},
                        [this](LimitAnnouncement announcement) { announceLimit(announcement); });
}

void AppDelegate::checkDesktopUsage() {
    // Works from the usage history file alone, without the clock.
    zibble::checkDesktopUsage(limitFiles_.usageHistory,
                              LimitTracking{upcomingResets, shownLimitLevel, lastDesktopUsage},
                              [this](LimitAnnouncement announcement) { announceLimit(announcement); });
}

void AppDelegate::announceLimit(LimitAnnouncement announcement) {
    // Each case returns; any other value falls out of the switch and announces nothing.
    switch (announcement) {
        case LimitAnnouncement::slow:
            announce("slow", limitSlow());
            return;
        case LimitAnnouncement::stop:
            announce("stop", limitStop());
            return;
        case LimitAnnouncement::reset:
            announce("reset", limitReset());
            return;
    }
}

std::optional<double> AppDelegate::readLimitResetTime() const {
    return zibble::readLimitResetTime(limitFiles_.limitHit, clock_);
}

}  // namespace zibble
