/*
 * Parses the user's settings from a GLib key file, reading each key of the Defaults group into an
 * optional field of UserDefaults. readKey() wraps the typed GLib getters and readString() the
 * string getter, each turning an error into none. The path overloads read the file first and hand
 * its text to parseUserDefaults(), so every failure ends as an empty or partly filled result.
 */
#include "platform/linux/user_defaults.h"

#include <glib.h>

#include <cmath>
#include <memory>
#include <optional>

#include "util/files.h"
#include "util/folders.h"

namespace zibble {

namespace {

constexpr const char* group = "Defaults";

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

// Runs read on the key and keeps its value only when GLib reports no error.
template <typename Value, typename Read>
std::optional<Value> readKey(GKeyFile* file, const char* key, Read read) {
    GError* error = nullptr;
    // GLib getters return 0 or FALSE on failure, which is also a valid value, so the error
    // out-parameter rather than the value decides.
    Value value = read(file, group, key, &error);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> readString(GKeyFile* file, const char* key) {
    GError* error = nullptr;
    gchar* value = g_key_file_get_string(file, group, key, &error);
    if (error) g_error_free(error);
    if (!value) return std::nullopt;
    std::string result(value);
    g_free(value);
    // An empty string is treated the same as a missing key.
    if (result.empty()) return std::nullopt;
    return result;
}

}  // namespace

UserDefaults parseUserDefaults(std::string_view keyFileText) {
    UserDefaults defaults;
    KeyFile file(g_key_file_new());
    // Text that fails to parse as a key file leaves every field none.
    if (!g_key_file_load_from_data(file.get(), keyFileText.data(), keyFileText.size(), G_KEY_FILE_NONE,
                                   nullptr))
        return defaults;
    defaults.zibbleOnly = readKey<bool>(file.get(), "ZibbleOnly",
                                        [](auto... a) { return g_key_file_get_boolean(a...) != FALSE; });
    defaults.zibbleAppID = readString(file.get(), "ZibbleAppID");
    defaults.mornixAppID = readString(file.get(), "MornixAppID");
    defaults.scale = readKey<double>(file.get(), "Scale", g_key_file_get_double);
    // Only finite positive scales are kept: "0", "-2", "nan" or "inf" read as none.
    if (defaults.scale && !(std::isfinite(*defaults.scale) && *defaults.scale > 0)) defaults.scale.reset();
    defaults.stripX = readKey<int>(file.get(), "StripX", g_key_file_get_integer);
    defaults.stripY = readKey<int>(file.get(), "StripY", g_key_file_get_integer);
    return defaults;
}

UserDefaults readUserDefaults(const std::filesystem::path& file) {
    const std::optional<std::string> text = readRegularFile(file);
    if (!text) return {};
    return parseUserDefaults(*text);
}

UserDefaults readUserDefaults() {
    return readUserDefaults(foldersFromEnvironment().config / "settings.ini");
}

}  // namespace zibble
