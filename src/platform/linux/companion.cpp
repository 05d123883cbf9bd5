/*
 * Starts the strip companion for one user session: it opens the X display, claims the single
 * per-user instance on the session bus, builds the platform services the characters use, creates
 * the strip window with its two buttons and hands them to the Host. Every object is a local of
 * runCompanion, and later ones borrow earlier ones by reference, so the declaration order is what
 * keeps each borrowed object alive longer than its borrower. The GLib main loop then dispatches X
 * events, timers, bus signals and Unix signals until something quits it, and its exit status is
 * returned.
 */
#include "platform/linux/companion.h"

#include <glib-unix.h>
#include <glib.h>
#include <xcb/xcb.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "figure/raster_cache.h"
#include "hosting/host.h"
#include "hosting/settings.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/dbus_connection.h"
#include "platform/linux/dbus_notification_bus.h"
#include "platform/linux/dbus_system_events.h"
#include "platform/linux/desktop_apps.h"
#include "platform/linux/ewmh_workspace.h"
#include "platform/linux/glib_clock.h"
#include "platform/linux/glib_scheduler.h"
#include "platform/linux/machine_probes.h"
#include "platform/linux/mornix_hosting.h"
#include "platform/linux/single_instance.h"
#include "platform/linux/strip_position_store.h"
#include "platform/linux/strip_window.h"
#include "platform/linux/unbound_services.h"
#include "platform/linux/user_defaults.h"
#include "platform/linux/x_app_launch_watch.h"
#include "platform/linux/x_event_source.h"
#include "platform/linux/x_idle.h"
#include "platform/linux/x_screen.h"
#include "util/folders.h"
#include "util/seeded_random.h"
#include "zibble/zibble_bot.h"

namespace zibble {

namespace {

// Prefix of every message written to stderr.
constexpr const char* programName = "zibblebot-touchbar";
// Device pixels per point when the user stored no Scale; doubled on a HiDPI screen.
constexpr int defaultScale = 4;
// Xft.dpi at or above 192, twice the common 96, counts as HiDPI and doubles the default scale.
constexpr double hidpiDots = 192;

// Lets the unique_ptr close the X connection on every return, including the early error returns.
struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// Device pixels per point: the user's Scale rounded to a whole number (so pixels stay square and crisp),
// else the default, doubled when the X resources say the screen is HiDPI.
int stripScale(const UserDefaults& defaults, const ScreenFacts& facts) {
    // A stored Scale of 2.6 gives 3, and 0.5 rounds up to 1; a Scale outside 0.5 to 32 is ignored.
    // Without one, Xft.dpi 192 gives 8 and 144 gives 4.
    if (defaults.scale && *defaults.scale >= 0.5 && *defaults.scale <= 32)
        return static_cast<int>(std::lround(*defaults.scale));
    return facts.xftDpi && *facts.xftDpi >= hidpiDots ? 2 * defaultScale : defaultScale;
}

std::optional<PixelPoint> rememberedPosition(const UserDefaults& defaults) {
    // Both coordinates must be stored; one alone counts as no remembered position.
    if (!defaults.stripX || !defaults.stripY) return std::nullopt;
    return PixelPoint{*defaults.stripX, *defaults.stripY};
}

// G_SOURCE_CONTINUE keeps the signal source installed after it quits the loop.
gboolean quitOnSignal(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_CONTINUE;
}

}  // namespace

int runCompanion() {
    const Settings& config = settings();

    // The display first: without one there is nothing to show.
    int screenNumber = 0;
    // A null display name makes xcb use DISPLAY; xcb_connect returns an object even on failure, so
    // the error check must come before the screen lookup.
    std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, &screenNumber));
    xcb_screen_t* screen = xcb_connection_has_error(connection.get())
                               ? nullptr
                               : screenOfDisplay(connection.get(), screenNumber);
    if (!screen) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(
            stderr,
            "%s: cannot open display %s\n"
            "The strip needs an X display (on Wayland, XWayland provides one): run it inside your desktop "
            "session or set DISPLAY.\nTo write the sprite sheet without a display, use --render PATH.\n",
            programName, display && *display ? display : "(DISPLAY is not set)");
        return 1;
    }

    // One companion per user session: a second start leaves the first running.
    std::string busError;
    const BusConnection session = connectToBus(G_BUS_TYPE_SESSION, &busError);
    // A missing session bus is not fatal: startup goes on and the services below receive a null
    // session connection.
    if (!session) {
        std::fprintf(stderr, "%s: no session bus (%s); signals from other programs will not arrive\n",
                     programName, busError.c_str());
    } else if (claimSingleInstance(session.get()) == InstanceClaim::alreadyRunning) {
        // Exiting with 0 makes a second start a normal outcome, not an error.
        std::fprintf(stderr, "%s: already running for this user; leaving the running one as it is\n",
                     programName);
        return 0;
    }
    // No error text is asked for; a missing system bus simply leaves this connection null.
    const BusConnection system = connectToBus(G_BUS_TYPE_SYSTEM);

    // The platform the characters run on.
    SystemClock clock;
    GlibScheduler scheduler;
    SeededRandom random(freshSeed());
    DbusNotificationBus bus(session.get());
    DbusSystemEvents systemEvents(session.get(), system.get());
    XcbIdle idle(connection.get(), screen->root);
    DesktopApps desktopApps;
    EwmhWindows windows(connection.get(), screen->root);
    EwmhWorkspace workspace(windows, desktopApps);
    // The lambda holds systemEvents by reference; it is declared earlier, so it outlives the
    // launch watch.
    XAppLaunchWatch launchWatch(nullptr, desktopApps,
                                [&systemEvents](const AppId& app) { systemEvents.reportAppLaunched(app); });
    AtspiAccessibility accessibility(session.get(), windows);

    // The strip window stands for the item; it appears when the host adds it.
    const UserDefaults defaults = readUserDefaults();
    const ScreenFacts facts = readScreenFacts(connection.get(), *screen);
    const std::filesystem::path settingsFile = foldersFromEnvironment().config / "settings.ini";
    StripWindowSetup setup;
    setup.identifier = config.controlStripIdentifier;
    setup.scale = stripScale(defaults, facts);
    setup.position = rememberedPosition(defaults);
    // Captures the path by value and runs when the strip is dropped after a drag; a failed write
    // is only reported, never fatal.
    setup.dropped = [settingsFile](PixelPoint position) {
        if (!storeStripPosition(settingsFile, position))
            std::fprintf(stderr, "%s: cannot remember the strip's position in %s\n", programName,
                         settingsFile.c_str());
    };
    std::string windowError;
    const std::unique_ptr<StripWindow> strip =
        StripWindow::create(connection.get(), *screen, std::move(setup), &windowError);
    if (!strip) {
        std::fprintf(stderr, "%s: cannot show the strip: %s\n", programName, windowError.c_str());
        return 1;
    }
    // Both buttons belong to the strip, which outlives everything declared after it here.
    Button& mornixButton = strip->makeButton(rasterCached);
    Button& zibbleButton = strip->makeButton(rasterCached);

    // The Zibble Bot: its construction loads the clip library (a missing frames folder is logged now).
    ZibbleBot zibbleBot(ZibbleBotSeams{clock, scheduler, zibbleButton, random, bus, systemEvents, workspace,
                                       accessibility, idle},
                        foldersFromEnvironment().resources);

    UnboundContacts contacts(scheduler);
    MachineProbes probes(workspace, contacts, foldersFromEnvironment(), settingsFile);
    HostedCharacters characters;
    // A start action and a button accessor, both holding zibbleBot by reference.
    characters.zibbleBot = {[&zibbleBot] { zibbleBot.start(); },
                            [&zibbleBot]() -> Button& { return *zibbleBot.button(); }};
    // The Mornix guy's controller is made on first use, only when he is shown.
    characters.mornixGuy = [&] {
        // Captures every local by reference, so it may only run while runCompanion's locals live;
        // host is declared after them and is destroyed first.
        return installMornixGuy(MornixPlatform{clock, scheduler, mornixButton, random, bus, systemEvents,
                                               idle, workspace, accessibility, contacts, &probes.senses()});
    };
    Host host(*strip, std::move(characters), config.zibbleOnly,
              SiblingWatch{&systemEvents, &scheduler, config.siblingAppBundleID});

    // The main loop: X events, timers and bus messages; SIGTERM and SIGINT end it cleanly.
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // Becomes 1 only when the display connection is lost; a signal-driven quit keeps 0.
    int status = 0;
    // Each X event goes to the strip; on a lost connection the second callback records the failure
    // and stops the loop.
    XEventSource events(
        connection.get(), [&strip](const xcb_generic_event_t& event) { strip->handleEvent(event); },
        [&] {
            std::fprintf(stderr, "%s: lost the connection to the display\n", programName);
            status = 1;
            g_main_loop_quit(loop);
        });
    // GLib runs these handlers from the main loop rather than inside the signal, so quitting
    // happens on the main thread.
    g_unix_signal_add(SIGTERM, quitOnSignal, loop);
    g_unix_signal_add(SIGINT, quitOnSignal, loop);
    g_unix_signal_add(SIGHUP, quitOnSignal, loop);
    // Posted instead of called so that it first runs once the loop is dispatching.
    scheduler.post([&host] { host.applicationDidFinishLaunching(); });
    g_main_loop_run(loop);
    // After the loop returns, the locals are destroyed in reverse order of declaration, host and
    // event source before the services they borrow.
    g_main_loop_unref(loop);
    return status;
}

}  // namespace zibble
