#pragma once

#include <optional>
#include <string>

namespace zibble {

// The process-wide settings, fixed by the entry before anything reads them. Durations are in seconds.
struct Settings {
    // The desktop-file id (without ".desktop") of the Zibble Bot's assistant app that a tap controls.
    std::string zibbleAppBundleID = "zibble";
    // The desktop-file id of the Mornix desktop app that a tap on the Mornix guy controls.
    std::string mornixAppBundleID = "mornix";
    std::string zibbleSignalPrefix = "com.zibblebottouchbar.";
    double sleepAfterIdle = 180.0;
    double workingTimeout = 300.0;
    double attentionTimeout = 900.0;
    double activityTimeout = 8.0;
    double shapeHold = 2.0;
    std::string controlStripIdentifier = "com.zibblebottouchbar.button";
    std::string siblingAppBundleID = "com.mornixtouchbar.app";
    bool zibbleOnly = false;
    bool demo = false;
    bool demoAll = false;
};

// The settings of this process; the defaults above until setSettings is called.
const Settings& settings();
// Set once by the entry before the main loop; tests may set them too.
void setSettings(const Settings& value);

// What the user has stored in the settings file; each value is none when absent or unreadable.
struct UserDefaults {
    std::optional<bool> zibbleOnly;          // ZibbleOnly
    std::optional<std::string> zibbleAppID;  // ZibbleAppID: desktop-file id of the Zibble Bot's app
    std::optional<std::string> mornixAppID;  // MornixAppID: desktop-file id of the Mornix desktop app
    std::optional<double> scale;             // Scale: device pixels per point of the strip
    std::optional<int> stripX;               // StripX, StripY: the strip window's last position on screen
    std::optional<int> stripY;

    friend bool operator==(const UserDefaults&, const UserDefaults&) = default;
};

struct Options;

// The settings for a normal-mode launch: the defaults, the options, then the user defaults where no option
// decides (--zibble-only wins over ZibbleOnly; a non-empty ZibbleAppID or MornixAppID replaces that app's id).
Settings launchSettings(const Options& options, const UserDefaults& defaults);

}  // namespace zibble
