#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "platform/system_events.h"

namespace zibble {

// Lock and wake from the desktop's D-Bus services. Screen locked and unlocked: ActiveChanged(b) of
// org.freedesktop.ScreenSaver and org.gnome.ScreenSaver on the session bus, and logind's Lock and Unlock of
// this process's own session on the system bus; the several sources of one lock are reported once. Did wake:
// logind's PrepareForSleep(false). Each source is trusted only from the current owner of its well-known name,
// so no other process can lock or wake the characters. Screens-did-wake has no source on Linux yet. Handlers
// run on the main context of the thread that made this object. A missing bus, or one that goes away, reads
// as nothing happening.
class DbusSystemEvents final : public SystemEvents {
  public:
    // Either connection may be null; references are kept.
    DbusSystemEvents(GDBusConnection* session, GDBusConnection* system);
    ~DbusSystemEvents() override;
    DbusSystemEvents(const DbusSystemEvents&) = delete;
    DbusSystemEvents& operator=(const DbusSystemEvents&) = delete;

    void observe(SystemEvent event, std::function<void()> handler) override;
    // Launches are not on D-Bus: the window-list binding reports them through reportAppLaunched.
    void observeAppLaunched(std::function<void(const AppId& app)> handler) override;
    void reportAppLaunched(const AppId& app);

    // True once every owner lookup and the session lookup have been answered, after which every signal of
    // those services is judged against the answer. For tests; the companion does not wait for it.
    bool settled() const;

  private:
    enum class Source { freedesktopScreenSaver, gnomeScreenSaver, loginManager, loginSession };
    struct Service;
    struct Subscription;

    void subscribe(GDBusConnection* connection, Source source, const char* sender, const char* interface,
                   const char* member, const char* path);
    void watchOwner(GDBusConnection* connection, const char* name);
    void findOwnSession();
    void askSession(const char* method, GVariant* arguments, bool byId);
    static void onSessionReply(GObject* connection, GAsyncResult* result, gpointer data);
    void handle(Source source, const char* sender, const char* path, const char* member,
                GVariant* parameters);
    void setLocked(bool locked);
    void fire(SystemEvent event);

    static void onSignal(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interface,
                         const gchar* member, GVariant* parameters, gpointer subscription);

    GDBusConnection* session_ = nullptr;
    GDBusConnection* system_ = nullptr;
    std::map<std::string, std::unique_ptr<Service>> services_;  // by well-known name
    std::vector<std::unique_ptr<Subscription>> subscriptions_;
    GCancellable* cancellable_ = nullptr;
    std::string sessionPath_;  // this process's logind session; empty while unknown
    bool sessionAnswered_ = true;
    bool locked_ = false;
    std::map<SystemEvent, std::vector<std::function<void()>>> observers_;
    std::vector<std::function<void(const AppId&)>> launchObservers_;
};

}  // namespace zibble
