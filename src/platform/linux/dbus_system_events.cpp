/*
 * Turns screensaver and logind signals into screen-locked, screen-unlocked and wake events for
 * registered handlers. The constructor watches each well-known name, subscribes to its signals and
 * asks logind asynchronously for this process's session. Each signal then goes through onSignal to
 * handle, which drops it unless its sender is the owner the name watcher last reported. Lock
 * changes from several sources pass through setLocked, which fires only on a real change. Services
 * and subscriptions live behind unique_ptr, so the raw pointers handed to GLib as user data keep
 * pointing at the same objects while their containers grow.
 */
#include "platform/linux/dbus_system_events.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace zibble {
namespace {

constexpr const char* freedesktopScreenSaver = "org.freedesktop.ScreenSaver";
constexpr const char* gnomeScreenSaver = "org.gnome.ScreenSaver";
constexpr const char* login = "org.freedesktop.login1";
constexpr const char* loginPath = "/org/freedesktop/login1";
constexpr const char* loginManager = "org.freedesktop.login1.Manager";
constexpr const char* loginSession = "org.freedesktop.login1.Session";

}  // namespace

// A well-known name and the unique name that owns it now (empty while nobody does).
struct DbusSystemEvents::Service {
    DbusSystemEvents* owner = nullptr;
    // Watcher id from g_bus_watch_name_on_connection, released by g_bus_unwatch_name in the
    // destructor.
    guint watch = 0;
    std::string currentOwner;
    // Set by the first appeared or vanished callback; settled waits for it.
    bool answered = false;
};

// User data of one signal subscription: onSignal reads the object and the source from it.
struct DbusSystemEvents::Subscription {
    DbusSystemEvents* owner = nullptr;
    GDBusConnection* connection = nullptr;
    guint id = 0;
    Source source{};
    std::string sender;
};

DbusSystemEvents::DbusSystemEvents(GDBusConnection* session, GDBusConnection* system)
    : session_(session ? G_DBUS_CONNECTION(g_object_ref(session)) : nullptr),
      system_(system ? G_DBUS_CONNECTION(g_object_ref(system)) : nullptr),
      cancellable_(g_cancellable_new()) {
    if (session_) {
        watchOwner(session_, freedesktopScreenSaver);
        watchOwner(session_, gnomeScreenSaver);
        subscribe(session_, Source::freedesktopScreenSaver, freedesktopScreenSaver, freedesktopScreenSaver,
                  "ActiveChanged", nullptr);
        subscribe(session_, Source::gnomeScreenSaver, gnomeScreenSaver, gnomeScreenSaver, "ActiveChanged",
                  nullptr);
    }
    if (system_) {
        watchOwner(system_, login);
        subscribe(system_, Source::loginManager, login, loginManager, "PrepareForSleep", loginPath);
        // No member filter, so every Session signal arrives and handle keeps only Lock and Unlock
        // of this process's session.
        subscribe(system_, Source::loginSession, login, loginSession, nullptr, nullptr);
        // Until the reply arrives, sessionPath_ is empty and session signals are dropped.
        findOwnSession();
    }
}

DbusSystemEvents::~DbusSystemEvents() {
    // Cancelled first, so the pending session call completes with CANCELLED and its reply handler
    // returns before touching this object.
    g_cancellable_cancel(cancellable_);
    // Subscriptions and watches are removed here, before the Service and Subscription objects
    // their callbacks point to are destroyed with the members.
    for (const auto& subscription : subscriptions_) {
        g_dbus_connection_signal_unsubscribe(subscription->connection, subscription->id);
    }
    for (const auto& [name, service] : services_)
        g_bus_unwatch_name(service->watch);
    g_object_unref(cancellable_);
    if (session_) g_object_unref(session_);
    if (system_) g_object_unref(system_);
}

void DbusSystemEvents::observe(SystemEvent event, std::function<void()> handler) {
    observers_[event].push_back(std::move(handler));
}

void DbusSystemEvents::observeAppLaunched(std::function<void(const AppId& app)> handler) {
    launchObservers_.push_back(std::move(handler));
}

void DbusSystemEvents::reportAppLaunched(const AppId& app) {
    // Iterates over a copy, so a handler that registers another observer cannot invalidate the
    // loop.
    const auto handlers = launchObservers_;
    for (const auto& handler : handlers)
        handler(app);
}

bool DbusSystemEvents::settled() const {
    // sessionAnswered_ starts true and is cleared only by findOwnSession, so without a system bus
    // only the name watches count.
    if (!sessionAnswered_) return false;
    for (const auto& [name, service] : services_) {
        if (!service->answered) return false;
    }
    return true;
}

void DbusSystemEvents::watchOwner(GDBusConnection* connection, const char* name) {
    auto service = std::make_unique<Service>();
    service->owner = this;
    Service* raw = service.get();
    // Stored before watching, so the callbacks' pointer refers to the Service the map owns.
    services_[name] = std::move(service);
    raw->watch = g_bus_watch_name_on_connection(
        connection, name, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar* uniqueName, gpointer data) {
            auto* watched = static_cast<Service*>(data);
            watched->currentOwner = uniqueName;
            // Either callback counts as an answer, so a name nobody owns also settles.
            watched->answered = true;
        },
        [](GDBusConnection*, const gchar*, gpointer data) {
            auto* watched = static_cast<Service*>(data);
            // A cleared owner makes handle drop every later signal from that service until someone
            // owns the name again.
            watched->currentOwner.clear();
            watched->answered = true;
        },
        raw, nullptr);
}

void DbusSystemEvents::subscribe(GDBusConnection* connection, Source source, const char* sender,
                                 const char* interface, const char* member, const char* path) {
    auto subscription = std::make_unique<Subscription>();
    subscription->owner = this;
    subscription->connection = connection;
    subscription->source = source;
    subscription->sender = sender;
    // Naming the sender makes the bus deliver only the owner's broadcasts; onSignal checks the owner again,
    // because a message sent to this process directly is not filtered by the bus.
    subscription->id = g_dbus_connection_signal_subscribe(
        connection, sender, interface, member, path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        &DbusSystemEvents::onSignal, subscription.get(), nullptr);
    // The unique_ptr keeps the address given to GLib valid for as long as the subscription exists.
    subscriptions_.push_back(std::move(subscription));
}

void DbusSystemEvents::findOwnSession() {
    // The session this process runs in; Lock and Unlock of other sessions are not ours.
    sessionAnswered_ = false;
    // byId false marks the first attempt, which may still fall back to XDG_SESSION_ID.
    askSession("GetSessionByPID", g_variant_new("(u)", static_cast<guint32>(getpid())), false);
}

void DbusSystemEvents::askSession(const char* method, GVariant* arguments, bool byId) {
    // Times out after 5000 ms and accepts only an object-path reply; the heap pair carrying this
    // object and byId is freed by onSessionReply.
    g_dbus_connection_call(system_, login, loginPath, loginManager, method, arguments, G_VARIANT_TYPE("(o)"),
                           G_DBUS_CALL_FLAGS_NONE, 5000, cancellable_, &DbusSystemEvents::onSessionReply,
                           new std::pair<DbusSystemEvents*, bool>(this, byId));
}

void DbusSystemEvents::onSessionReply(GObject* connection, GAsyncResult* result, gpointer data) {
    const auto lookup = *static_cast<std::pair<DbusSystemEvents*, bool>*>(data);
    delete static_cast<std::pair<DbusSystemEvents*, bool>*>(data);
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, &error);
    if (!reply) {
        const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        g_clear_error(&error);
        if (cancelled) return;  // the object is gone
        DbusSystemEvents* self = lookup.first;
        // A process started outside the session (a user service) finds it through XDG_SESSION_ID.
        const char* id = std::getenv("XDG_SESSION_ID");
        // Falls back only once, and only with a non-empty XDG_SESSION_ID; a second failure ends
        // here with the path empty, so Lock and Unlock are then ignored.
        if (!lookup.second && id && *id) {
            self->askSession("GetSession", g_variant_new("(s)", id), true);
            return;
        }
        self->sessionAnswered_ = true;
        return;
    }
    const gchar* path = nullptr;
    // "(&o)" borrows from reply, so the path is copied into sessionPath_ before the unref.
    g_variant_get(reply, "(&o)", &path);
    lookup.first->sessionPath_ = path;
    lookup.first->sessionAnswered_ = true;
    g_variant_unref(reply);
}

void DbusSystemEvents::onSignal(GDBusConnection*, const gchar* sender, const gchar* path, const gchar*,
                                const gchar* member, GVariant* parameters, gpointer data) {
    auto* subscription = static_cast<Subscription*>(data);
    subscription->owner->handle(subscription->source, sender, path, member, parameters);
}

void DbusSystemEvents::handle(Source source, const char* sender, const char* path, const char* member,
                              GVariant* parameters) {
    // Both logind sources are checked against the owner of the login name.
    const char* name = source == Source::freedesktopScreenSaver ? freedesktopScreenSaver
                       : source == Source::gnomeScreenSaver     ? gnomeScreenSaver
                                                                : login;
    const auto service = services_.find(name);
    // Also drops everything while the owner is unknown, before the watcher answers or after the
    // name vanishes.
    if (service == services_.end() || service->second->currentOwner.empty() || !sender ||
        service->second->currentOwner != sender) {
        return;
    }
    switch (source) {
        case Source::freedesktopScreenSaver:
        case Source::gnomeScreenSaver:
            if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) {
                gboolean active = FALSE;
                g_variant_get(parameters, "(b)", &active);
                // ActiveChanged(true) means the screensaver came on, which is read as locked.
                setLocked(active);
            }
            return;
        case Source::loginManager:
            if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) {
                gboolean goingToSleep = TRUE;
                g_variant_get(parameters, "(b)", &goingToSleep);
                // PrepareForSleep(true) comes before suspend and is ignored; false comes after
                // resume and fires didWake.
                if (!goingToSleep) fire(SystemEvent::didWake);
            }
            return;
        case Source::loginSession:
            if (sessionPath_.empty() || !path || sessionPath_ != path) return;
            if (std::strcmp(member, "Lock") == 0) setLocked(true);
            if (std::strcmp(member, "Unlock") == 0) setLocked(false);
            return;
    }
}

void DbusSystemEvents::setLocked(bool locked) {
    // For example, ActiveChanged(true) followed by logind's Lock fires screenLocked once; the
    // second call returns here.
    if (locked == locked_) return;
    locked_ = locked;
    fire(locked ? SystemEvent::screenLocked : SystemEvent::screenUnlocked);
}

void DbusSystemEvents::fire(SystemEvent event) {
    const auto found = observers_.find(event);
    if (found == observers_.end()) return;
    const auto handlers = found->second;
    for (const auto& handler : handlers)
        handler();
}

}  // namespace zibble
