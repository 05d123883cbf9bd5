#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessibility.h"
#include "platform/button.h"
#include "platform/clock.h"
#include "platform/idle.h"
#include "platform/instant.h"
#include "platform/notification_bus.h"
#include "platform/random.h"
#include "platform/scheduler.h"
#include "platform/system_events.h"
#include "platform/workspace.h"
#include "util/frame.h"
#include "zibble/app_control.h"
#include "zibble/library.h"

namespace zibble {

// What the assistant is doing while it works. The string value of each case is its own name.
enum class ZibbleActivity { thinking, read, search, write, command };

std::string_view activityName(ZibbleActivity activity);
// The activity of that name; none for any other word.
std::optional<ZibbleActivity> activityNamed(std::string_view name);

// The platform services the Zibble Bot reaches the world through. All of them outlive the bot.
struct ZibbleBotSeams {
    Clock& clock;
    Scheduler& scheduler;
    Button& button;
    Random& random;
    NotificationBus& bus;
    SystemEvents& systemEvents;
    Workspace& workspace;
    Accessibility& accessibility;
    Idle& idle;
};

// The Zibble Bot: turns signal words, the screen lock, wakes, the user's idle time and taps into a stream
// of clips on its button. Whenever a clip ends it chooses what plays next; a change that should show at
// once cuts the clip now playing if that clip is interruptible. Runs on the main thread only.
class ZibbleBot {
  public:
    // Called for every clip that starts showing (clips that play as nothing are not reported).
    using PlayObserver = std::function<void(const FrameList& clip, Interruptible interruptible)>;

    // Loads the clip library from the resources folder.
    ZibbleBot(ZibbleBotSeams seams, const std::filesystem::path& resourcesFolder);
    ZibbleBot(ZibbleBotSeams seams, ZibbleLibrary library);
    ~ZibbleBot();
    ZibbleBot(const ZibbleBot&) = delete;
    ZibbleBot& operator=(const ZibbleBot&) = delete;

    // Shows the rest picture, logs the start line, subscribes to the signals and system events, arms the
    // idle check and starts the demonstration (with the demo setting) or the greeting. Call once.
    void start();
    // One signal word from the assistant (the prefix already cut off); any word is logged.
    void handleSignal(const std::string& word);
    // The button's tap: toggles the Zibble Bot app, then reacts on screen.
    void tapped();

    const ZibbleLibrary& frames() const { return frames_; }
    // The button; present once start has run.
    Button* button() const { return button_; }

    // Optional observer of what plays, for the simulator and tests.
    void setPlayObserver(PlayObserver observer) { onPlay_ = std::move(observer); }

    // Read-only views of the state, for the simulator and tests.
    bool interruptible() const { return interruptible_; }
    bool zibbleWorking() const { return zibbleWorking_; }
    bool needsAttention() const { return needsAttention_; }
    bool screenLocked() const { return screenLocked_; }
    bool asleep() const { return asleep_; }
    ZibbleActivity activity() const { return activity_; }
    const std::optional<std::string>& shape() const { return shape_; }

  private:
    using Then = std::function<void()>;

    void tick();
    void poke();
    void announce(const std::string& name);
    void play(FrameList clip, Interruptible interruptible, Then then);
    std::optional<std::string> desiredShape(bool idleLong) const;
    void didEnterShape(const std::string& name);
    void didLeaveShape(bool wasSleeping);
    void setScreenLocked(bool flag);
    void idleCheck();
    void demo(std::vector<std::string> names);
    void reactToTap();

    // The branch of tick taken when no shape is held or wanted.
    void chooseWithoutShape();
    void playWorkingClip();
    void playIdle();
    // Cuts the clip now playing and chooses again.
    void interruptAndTick();
    void stopFrameTimer();
    void showFrame(std::shared_ptr<const FrameList> clip, std::size_t index, Then then);
    double secondsSinceLastInput() const;
    // The library's clip of that name, carrying the name also when it is missing.
    FrameList clip(const std::string& name) const;
    // Wraps work so that it does nothing once this bot is gone.
    Then guarded(std::function<void(ZibbleBot&)> work);

    ZibbleBotSeams seams_;

    // The state, in the order of its description.
    ZibbleLibrary frames_;
    Button* button_ = nullptr;
    std::optional<TaskId> frameTimer_;
    bool interruptible_ = true;
    Instant holdUntil_ = farPast;
    std::optional<TaskId> pendingPoke_;
    bool zibbleWorking_ = false;
    bool needsAttention_ = false;
    bool screenLocked_ = false;
    bool asleep_ = false;
    Instant lastWorkSignal_ = farPast;
    Instant attentionSince_ = farPast;
    ZibbleActivity activity_ = ZibbleActivity::thinking;
    Instant lastActivitySignal_ = farPast;
    std::optional<bool> pendingResult_;
    std::deque<bool> agentTrips_;
    std::deque<std::string> announcements_;
    std::optional<std::string> shape_;

    ZibbleAppControl appControl_;
    PlayObserver onPlay_;
    std::optional<TaskId> idleTimer_;
    int emptyChainDepth_ = 0;           // plays of nothing nested in one call stack
    std::shared_ptr<ZibbleBot*> self_;  // observed weakly by work handed to the platform
};

}  // namespace zibble
