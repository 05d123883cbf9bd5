#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/button.h"
#include "platform/scheduler.h"
#include "platform/system_events.h"
#include "util/image.h"

namespace zibble {

// The item both characters share: 56 × 30 points. Frames below are in points with the origin at the item's
// top-left; every frame spans the item's full height.
inline constexpr PointSize stripItemSize{56, 30};

// Where the characters' buttons go.
struct HostLayout {
    std::optional<Rect> mornixGuy;  // none when only the Zibble Bot is shown
    Rect zibbleBot;

    friend bool operator==(const HostLayout&, const HostLayout&) = default;
};

// Mornix guy 34 points wide on the left, Zibble Bot 22 on the right; the Zibble Bot alone takes all 56.
HostLayout hostLayout(bool zibbleOnly);

// The one item of the strip, made with its identifier by whoever binds it to the desktop.
class ControlStripItem {
  public:
    virtual ~ControlStripItem() = default;
    // The identifier the item was made with.
    virtual const std::string& identifier() const = 0;
    // Lays button into the item at frame, borderless, its picture scaled proportionally (up or down) to fit
    // and centred. A button placed again moves; a button the item does not know is ignored.
    virtual void place(Button& button, Rect frame) = 0;
    // Shows the item and brings it to the front; repeating it is harmless.
    virtual void addToControlStrip() = 0;
};

// What the host needs of one character.
struct HostedCharacter {
    std::function<void()> start;      // the character's start sequence; creates its button
    std::function<Button&()> button;  // its button; asked only after start
};

struct HostedCharacters {
    HostedCharacter zibbleBot;
    // Obtains the Mornix guy's single controller, creating it on first use. Never called when only the Zibble
    // Bot is shown, so the Mornix guy is then never created.
    std::function<HostedCharacter()> mornixGuy;
};

// Services for watching the older single-character app: when it starts it may take the strip's place, so
// the item is added again shortly after each of its launches. Either pointer null: no watch.
struct SiblingWatch {
    SystemEvents* events = nullptr;
    Scheduler* mainQueue = nullptr;
    AppId siblingApp;  // the app whose launches are watched
};

// Hosts both characters in the item. Lives for the whole run.
class Host {
  public:
    Host(ControlStripItem& item, HostedCharacters characters, bool zibbleOnly,
         SiblingWatch siblingWatch = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Runs once when the main loop is about to start: starts the Zibble Bot, then (unless only the Zibble Bot
    // is shown) the Mornix guy; lays their buttons out as hostLayout says; adds the item; writes "hosting "
    // and the mode to the Zibble log; starts the sibling watch. A second call does nothing.
    void applicationDidFinishLaunching();

    // Adds the item to the strip (shows and raises it).
    void addToControlStrip();

    ControlStripItem& item() { return item_; }

  private:
    void watchSibling();

    ControlStripItem& item_;
    HostedCharacters characters_;
    bool zibbleOnly_;
    SiblingWatch siblingWatch_;
    bool launched_ = false;
    // Work scheduled by the sibling watch holds the host weakly through this token.
    std::shared_ptr<Host*> self_;
};

}  // namespace zibble
