#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "figure/pose.h"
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
#include "senses/limits.h"
#include "util/folders.h"
#include "util/frame.h"

namespace zibble {

class AppDelegate;

// The probes of the machine that the polls consult: media, calls and sound; downloads; battery; birthday.
// They come with their own component. A controller without them skips the poll steps that need them; the
// methods are listed in the order fastPoll calls them.
class MornixSenses {
  public:
    virtual ~MornixSenses() = default;
    // Identifiers of the power assertions that count as a playing video.
    virtual std::set<std::int64_t> videoAssertionIDs() = 0;
    // Whether the Mornix desktop app itself uses the microphone (takes dictation).
    virtual bool assistantUsesMicrophone() = 0;
    // Updates videoPlaying, videoLocksSeen, videoGapSince and channelChangePending from this poll's ids.
    virtual void updateVideo(AppDelegate& mornix, const std::set<std::int64_t>& ids) = 0;
    // Updates onCall, micSince and lastMicHeard.
    virtual void updateCall(AppDelegate& mornix) = 0;
    // Whether a download or an installation is under way.
    virtual bool isDownloading() = 0;
    // Updates musicPlaying, soundSince and lastSoundHeard.
    virtual void updateMusic(AppDelegate& mornix) = 0;
    // Looks the birthday up when due and queues the party once on the day.
    virtual void checkBirthday(AppDelegate& mornix) = 0;
    // The battery's charge in percent; none without a battery.
    virtual std::optional<int> batteryPercent() = 0;
};

enum class DemoLooks { showcase, all };

// Everything the controller reaches the world through. The references must outlive the controller.
struct MornixSeams {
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
    Folders folders;
    // The probes; none until they are built for this machine.
    MornixSenses* senses = nullptr;
    // The button's action: the app control and dictation of a tap. Empty: a tap changes nothing.
    std::function<void(AppDelegate&)> tapped;
    // Plays the demo reel in place of the greeting. Empty: the greeting plays even when a demo is asked for.
    std::function<void(AppDelegate&, DemoLooks)> startDemo;
};

// What the frame player starts, for the simulator and tests.
struct PlayedSequence {
    std::string name;
    double totalSeconds = 0;
    bool interruptible = false;
    Look look;
};

// A calendar day (year, month, day) in the user's time zone.
struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CalendarDay&, const CalendarDay&) = default;
};

// The Mornix guy's controller: what he knows of the assistant and the machine, where he is and what he holds,
// and the chain of sequences on his button. Everything runs on the main thread.
class AppDelegate {
  public:
    // The strip item the button first belongs to; the host later places the button in its own view.
    struct TouchBarItem {
        std::string identifier;
        Button* view = nullptr;
    };
    // A queued one-off sequence.
    struct Announcement {
        std::string name;
        FrameList frames;
    };

    // Sets the initial values; nothing else.
    explicit AppDelegate(MornixSeams seams);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Creates the process's one controller (the first call does; later calls return it unchanged).
    static AppDelegate& install(MornixSeams seams);
    // The process's one controller; install must have run.
    static AppDelegate& shared();

    // --- Stored properties, in the order of the state table --------------------------------------------
    TouchBarItem item{"com.mornixtouchbar.button"};
    Button* button = nullptr;
    std::optional<TaskId> frameTimer;
    bool interruptible = true;
    bool mornixWorking = false;
    bool needsAttention = false;
    bool videoPlaying = false;
    bool listening = false;
    std::optional<MonthDay> birthday;
    Instant birthdayCheckedAt = farPast;
    std::optional<CalendarDay> partyDay;
    std::set<std::int64_t> videoLocksSeen;
    std::optional<Instant> videoGapSince;
    bool channelChangePending = false;
    bool holdingBoom = false;
    Instant lastWorkSignal = farPast;
    Instant attentionSince = farPast;
    Activity activity = Activity::typing;
    Instant lastActivitySignal = farPast;
    std::optional<bool> pendingResult;  // true: the command passed
    std::deque<bool> agentTrips;        // true: out, false: back
    bool attentionIsQuestion = false;
    Instant lastAttentionSignal = farPast;
    bool musicPlaying = false;
    Instant lastSoundHeard = farPast;
    std::optional<Instant> soundSince;
    int redness = 0;
    bool onCall = false;
    std::optional<Instant> micSince;
    Instant lastMicHeard = farPast;
    bool onBed = false;
    bool downloading = false;
    bool carryingBox = false;
    bool screenLocked = false;
    std::optional<Activity> held;
    bool inChair = false;
    ImageRef lastShown;
    std::deque<Announcement> announcements;
    std::map<std::string, int> shownLimitLevel;
    std::map<std::string, double> upcomingResets;
    bool asleep = false;
    std::optional<Look> forcedLook;
    std::map<std::string, double> lastDesktopUsage;
    std::optional<TaskId> pendingTap;

    // --- Startup and shared operations -------------------------------------------------------------------
    // Subscribes to signals and system events, checks the usage files and battery, starts both polls and
    // plays the greeting (or the demo). Called once.
    void start();
    void applicationDidFinishLaunching() { start(); }
    // Re-chooses at once when the sequence playing may be cut; otherwise the change shows when it ends.
    // Until start has begun the greeting, nothing is chosen: what is queued waits for the greeting's end.
    void refresh();
    // Queues a one-off sequence unless one of that name is queued already, then refreshes.
    void announce(const std::string& name, FrameList frames);
    // 23:00 to 04:59 local time.
    bool isNight() const;
    bool isBirthdayToday() const;
    // Sets redness from the battery: 0 above 20 %, then 1, 2 and 3 in steps of five points.
    void updateRedness();
    void setScreenLocked(bool locked);
    // Every 15 s: the usage files, then the battery.
    void slowPoll();
    // Every 1.5 s: dictation, video, call, downloads, music and birthday.
    void fastPoll();
    // The button's action.
    void tapped();

    // --- Usage files ---------------------------------------------------------------------------------
    void checkLimits();
    void checkDesktopUsage();
    // The reset time named by the limit-hit file, in seconds since 1970.
    std::optional<double> readLimitResetTime() const;

    // --- Frame player -------------------------------------------------------------------------------
    // Shows frames one after another, each for its seconds, dressed in the current look, then the rest
    // image, then runs `then`. Stops the sequence playing before (its continuation never runs). The first
    // frame is on the button when play returns; an empty list runs `then` at once.
    void play(FrameList frames, Interruptible flag, std::function<void()> then);
    Look currentLook() const;
    ImageRef dress(const ImageRef& image) const;

    // --- Scene chooser --------------------------------------------------------------------------------
    // Lets stale assistant state expire and starts the one sequence the state calls for.
    void tick();

    // --- Signals --------------------------------------------------------------------------------------
    // Applies a signal word (without prefix); unknown words are ignored.
    void handleSignal(const std::string& word);

    // Told of every sequence play starts.
    std::function<void(const PlayedSequence&)> onPlay;

    // Wraps work for timers and subscriptions so that it does nothing once the controller is gone.
    std::function<void()> whileAlive(std::function<void()> work);

    Clock& clock() const { return clock_; }
    Scheduler& scheduler() const { return scheduler_; }
    Random& random() const { return random_; }
    Workspace& workspace() const { return workspace_; }
    Accessibility& accessibility() const { return accessibility_; }

  private:
    struct Sequence;

    void playStep(const std::shared_ptr<std::size_t>& cell, const std::shared_ptr<const Sequence>& sequence);
    // What follows most sequences: the next choice.
    std::function<void()> thenTick();
    // What follows a sequence that walks the figure into or out of a place: one field takes its new value,
    // then the next choice.
    template <typename Field, typename Value>
    std::function<void()> thenSet(Field AppDelegate::*field, Value value);
    void dropEverything();
    void announceLimit(LimitAnnouncement announcement);

    Clock& clock_;
    Scheduler& scheduler_;
    Button& seamButton_;
    Random& random_;
    NotificationBus& bus_;
    SystemEvents& systemEvents_;
    Idle& idle_;
    Workspace& workspace_;
    Accessibility& accessibility_;
    Contacts& contacts_;
    LimitFiles limitFiles_;
    MornixSenses* senses_;
    std::function<void(AppDelegate&)> tapAction_;
    std::function<void(AppDelegate&, DemoLooks)> startDemo_;
    // Set when start reaches the greeting; refresh chooses nothing before.
    bool greetingStarted_ = false;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace zibble
