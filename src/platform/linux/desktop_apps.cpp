/*
 * Answers questions about installed applications through GIO desktop entries. The full list is
 * built on first use and kept in installed_ until the app-info monitor's changed signal resets it.
 * Each single lookup builds a fresh GDesktopAppInfo from an id or a file, wrapped in AppInfo so it
 * is unreferenced on every return path.
 */
#include "platform/linux/desktop_apps.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

namespace zibble {
namespace {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfo = std::unique_ptr<GDesktopAppInfo, Unref>;

// Ids that normalizedAppId rejects give none; the normalized id gets ".desktop" appended before
// GIO searches its data directories.
AppInfo infoOf(const AppId& app) {
    const std::optional<AppId> id = normalizedAppId(app);
    if (!id) return nullptr;
    return AppInfo(g_desktop_app_info_new((*id + ".desktop").c_str()));
}

AppInfo infoOfFile(const std::string& desktopFile) {
    // Only absolute paths ending in ".desktop" reach GIO; a relative path or any other file gives
    // none.
    if (desktopFile.empty() || desktopFile.front() != '/' || !desktopFile.ends_with(".desktop"))
        return nullptr;
    AppInfo info(g_desktop_app_info_new_from_filename(desktopFile.c_str()));
    // A hidden entry stands for a removed app.
    if (info && g_desktop_app_info_get_is_hidden(info.get())) return nullptr;
    return info;
}

std::optional<std::string> text(const char* value) {
    // Null and empty both read as none.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

DesktopEntry entryOf(GDesktopAppInfo* info, const AppId& id) {
    return DesktopEntry{id, text(g_desktop_app_info_get_startup_wm_class(info))};
}

}  // namespace

DesktopApps::DesktopApps() : monitor_(g_app_info_monitor_get()) {
    // The handler only resets the cache; the next installed() call rebuilds it.
    changedHandler_ = g_signal_connect(monitor_, "changed", G_CALLBACK(&DesktopApps::onChanged), this);
}

DesktopApps::~DesktopApps() {
    // Disconnected before the unref, so the monitor cannot call back into a destroyed object.
    g_signal_handler_disconnect(monitor_, changedHandler_);
    g_object_unref(monitor_);
}

void DesktopApps::onChanged(GAppInfoMonitor*, void* self) {
    static_cast<DesktopApps*>(self)->installed_.reset();
}

const std::vector<DesktopEntry>& DesktopApps::installed() {
    if (installed_) return *installed_;
    // Emplaced before the loop, so an empty result is cached too; the returned reference is valid
    // only until the next changed signal.
    installed_.emplace();
    GList* all = g_app_info_get_all();
    for (GList* item = all; item; item = item->next) {
        auto* info = static_cast<GAppInfo*>(item->data);
        // Only desktop-file infos carry StartupWMClass; other infos are skipped, as are ids
        // normalizedAppId rejects.
        if (!G_IS_DESKTOP_APP_INFO(info)) continue;
        if (const std::optional<AppId> id = normalizedAppId(text(g_app_info_get_id(info)).value_or("")))
            installed_->push_back(entryOf(G_DESKTOP_APP_INFO(info), *id));
    }
    g_list_free_full(all, g_object_unref);
    return *installed_;
}

std::optional<DesktopEntry> DesktopApps::find(const AppId& app) {
    const AppInfo info = infoOf(app);
    if (!info) return std::nullopt;
    // infoOf succeeded, so normalizedAppId has already accepted this id.
    return entryOf(info.get(), *normalizedAppId(app));
}

std::optional<std::string> DesktopApps::fileOf(const AppId& app) {
    const AppInfo info = infoOf(app);
    if (!info) return std::nullopt;
    return text(g_desktop_app_info_get_filename(info.get()));
}

std::optional<std::string> DesktopApps::nameOf(const AppId& app) {
    const AppInfo info = infoOf(app);
    if (!info) return std::nullopt;
    return text(g_app_info_get_display_name(G_APP_INFO(info.get())));
}

std::optional<AppId> DesktopApps::idOfFile(const std::string& desktopFile) {
    const AppInfo info = infoOfFile(desktopFile);
    if (!info) return std::nullopt;
    if (const std::optional<std::string> id = text(g_app_info_get_id(G_APP_INFO(info.get()))))
        return normalizedAppId(*id);
    // A file outside GIO's folders has no id: "/opt/x/foo.desktop" passes "foo.desktop" to
    // normalizedAppId. The '/' is present because infoOfFile required a leading one.
    return normalizedAppId(desktopFile.substr(desktopFile.rfind('/') + 1));
}

bool DesktopApps::launch(const std::string& desktopFile) {
    const AppInfo info = infoOfFile(desktopFile);
    if (!info) return false;
    GAppLaunchContext* context = g_app_launch_context_new();
    GError* error = nullptr;
    // The error is discarded; only the boolean reaches the caller.
    const gboolean launched = g_app_info_launch(G_APP_INFO(info.get()), nullptr, context, &error);
    g_clear_error(&error);
    g_object_unref(context);
    return launched;
}

}  // namespace zibble
