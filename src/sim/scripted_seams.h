#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "platform/assertions.h"
#include "platform/button.h"
#include "platform/clock.h"
#include "platform/contacts.h"
#include "platform/idle.h"
#include "platform/installer_activity.h"
#include "platform/notification_bus.h"
#include "platform/power.h"
#include "platform/scheduler.h"
#include "platform/system_events.h"
#include "platform/workspace.h"
#include "sim/script.h"

namespace zibble::sim {

// The platform as a script sets it: each seam answers from what the script's lines said last. None of them
// decides anything about the characters; they only hold the machine's state.

// An in-process bus: post calls, in registration order, every callback registered for exactly that name.
class ScriptedBus final : public NotificationBus {
  public:
    void registerName(const std::string& name, Callback callback) override;
    void post(const std::string& name);

  private:
    std::vector<std::pair<std::string, Callback>> registrations_;
};

// Lock, unlock and wake happen when the script says.
class ScriptedSystemEvents final : public SystemEvents {
  public:
    void observe(SystemEvent event, std::function<void()> handler) override;
    // No application is launched in a simulation.
    void observeAppLaunched(std::function<void(const AppId& app)>) override {}
    void fire(SystemEvent event);

  private:
    std::map<SystemEvent, std::vector<std::function<void()>>> observers_;
};

// A place on the strip: keeps the tap handler so that a scripted tap reaches the character.
class ScriptedButton final : public Button {
  public:
    void show(ImageRef) override {}
    void setTapHandler(std::function<void()> handler) override { tapHandler_ = std::move(handler); }
    void tap();

  private:
    std::function<void()> tapHandler_;
};

// Idle seconds grow with virtual time from the last input.
class ScriptedIdle final : public Idle {
  public:
    explicit ScriptedIdle(const Clock& clock);
    double secondsSinceLastInput() override;
    void input();
    void idleFor(double seconds);

  private:
    const Clock& clock_;
    Instant lastInput_;
};

// Only the frontmost application is known; nothing else runs, so app control finds no app to act on.
class ScriptedWorkspace final : public Workspace {
  public:
    std::optional<AppId> frontmostAppId() override { return frontmost; }
    std::vector<ProcessId> runningApplications(const AppId&) override { return {}; }
    void hide(ProcessId) override {}
    void unhide(ProcessId) override {}
    std::optional<std::string> applicationName(ProcessId pid) override;
    std::optional<std::string> applicationLocation(const AppId&) override { return std::nullopt; }
    void open(const std::string&) override {}

    std::optional<AppId> frontmost;
};

// Power, microphone and sound claims as the machine would report them for what the script set: a video
// player's display-awake claims, a call app or the assistant's desktop app on the microphone, a music
// player's sound output.
class ScriptedAssertions final : public Assertions {
  public:
    AssertionSnapshot snapshot() override;
    std::optional<std::string> executablePath(ProcessId pid) override;

    std::set<std::int64_t> videoIds;
    MicrophoneUser microphone = MicrophoneUser::none;
    Switch sound = Switch::off;
};

// The process ids of the programs the scripted claims come from.
inline constexpr ProcessId videoPlayerPid = 4101;
inline constexpr ProcessId callAppPid = 4102;
inline constexpr ProcessId assistantAppPid = 4103;
inline constexpr ProcessId musicPlayerPid = 4104;

// One battery at the scripted charge, or none.
class ScriptedPower final : public Power {
  public:
    std::vector<PowerSource> powerSources() override;
    std::optional<int> percent;
};

// No installer runs in a simulation; downloads come from the downloads folder alone.
class ScriptedInstallers final : public InstallerActivity {
  public:
    bool installerRunning() override { return false; }
};

// A desktop without access to other applications' controls.
class UntrustedAccessibility final : public Accessibility {
  public:
    bool trusted(AccessPrompt) override { return false; }
    AXElement applicationElement(ProcessId) override { return nullptr; }
    std::optional<AXValue> attribute(const AXElement&, std::string_view) override { return std::nullopt; }
    void setAttribute(const AXElement&, std::string_view, bool) override {}
    int performAction(const AXElement&, std::string_view) override { return -1; }
};

// No address book: the birthday comes from the files under the home folder only.
class NoContacts final : public Contacts {
  public:
    explicit NoContacts(Scheduler& mainQueue) : mainQueue_(mainQueue) {}
    ContactsAuthorization authorizationStatus() override { return ContactsAuthorization::restricted; }
    void requestAccess(std::function<void(bool granted)> completion) override;
    std::optional<CardBirthday> meCardBirthday() override { return std::nullopt; }

  private:
    Scheduler& mainQueue_;
};

}  // namespace zibble::sim
