/*
 * Lays the two characters' buttons out in the shared strip item, starts the characters once at
 * launch, and adds the item again after each launch of the sibling app. The sibling watch is
 * started only from the launch step. Work scheduled by the watch reaches the host through a shared
 * token that the destructor clears, so callbacks that fire after the host is gone do nothing.
 */
#include "hosting/host.h"

#include <utility>

#include "hosting/log.h"

namespace zibble {

namespace {

// The item re-adds itself this long after a launch of the sibling app, which may claim the strip as it starts
// and again once its own start has settled.
constexpr double siblingReaddDelays[] = {2.0, 6.0};

}  // namespace

HostLayout hostLayout(bool zibbleOnly) {
    const double height = stripItemSize.height;
    if (zibbleOnly) return HostLayout{std::nullopt, Rect{0, 0, stripItemSize.width, height}};
    // 34 + 22 = 56, the item's full width.
    return HostLayout{Rect{0, 0, 34, height}, Rect{34, 0, 22, height}};
}

Host::Host(ControlStripItem& item, HostedCharacters characters, bool zibbleOnly, SiblingWatch siblingWatch)
    : item_(item),
      characters_(std::move(characters)),
      zibbleOnly_(zibbleOnly),
      siblingWatch_(std::move(siblingWatch)),
      self_(std::make_shared<Host*>(this)) {}

Host::~Host() {
    *self_ = nullptr;
}

void Host::applicationDidFinishLaunching() {
    if (launched_) return;
    launched_ = true;

    const HostLayout layout = hostLayout(zibbleOnly_);
    characters_.zibbleBot.start();
    // Both a layout slot and a factory are needed; in Zibble-only mode the slot is empty, so the
    // factory is never called.
    if (layout.mornixGuy && characters_.mornixGuy) {
        const HostedCharacter mornixGuy = characters_.mornixGuy();
        mornixGuy.start();
        item_.place(mornixGuy.button(), *layout.mornixGuy);
    }
    item_.place(characters_.zibbleBot.button(), layout.zibbleBot);
    addToControlStrip();
    writeLog(zibbleOnly_ ? "hosting Zibble Bot only" : "hosting Mornix guy + Zibble Bot");
    watchSibling();
}

void Host::addToControlStrip() {
    item_.addToControlStrip();
}

void Host::watchSibling() {
    if (!siblingWatch_.events || !siblingWatch_.mainQueue) return;
    Scheduler& mainQueue = *siblingWatch_.mainQueue;
    std::weak_ptr<Host*> weakSelf = self_;
    siblingWatch_.events->observeAppLaunched(
        [weakSelf, &mainQueue, sibling = siblingWatch_.siblingApp](const AppId& app) {
            if (app.empty() || app != sibling) return;
            for (const double delay : siblingReaddDelays) {
                mainQueue.after(delay, [weakSelf] {
                    const std::shared_ptr<Host*> self = weakSelf.lock();
                    // Checking both covers a token already released and one cleared by the
                    // destructor.
                    if (self && *self) (*self)->addToControlStrip();
                });
            }
        });
}

}  // namespace zibble
