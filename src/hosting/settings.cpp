/*
 * Keeps the process-wide Settings in one function-local static and builds the normal-mode settings
 * from options and stored defaults. setSettings overwrites that one instance, so a reference taken
 * from settings() sees the new values.
 */
#include "hosting/settings.h"

#include "hosting/options.h"

namespace zibble {

namespace {

Settings& current() {
    static Settings instance;
    return instance;
}

}  // namespace

const Settings& settings() {
    return current();
}

void setSettings(const Settings& value) {
    current() = value;
}

Settings launchSettings(const Options& options, const UserDefaults& defaults) {
    Settings result;
    // An empty stored id counts as absent and keeps the default id.
    if (defaults.zibbleAppID && !defaults.zibbleAppID->empty())
        result.zibbleAppBundleID = *defaults.zibbleAppID;
    if (defaults.mornixAppID && !defaults.mornixAppID->empty())
        result.mornixAppBundleID = *defaults.mornixAppID;
    result.zibbleOnly = options.zibbleOnly || defaults.zibbleOnly.value_or(false);
    result.demo = options.demo;
    result.demoAll = options.demoAll;
    return result;
}

}  // namespace zibble
