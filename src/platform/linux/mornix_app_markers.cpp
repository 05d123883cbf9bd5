/*
 * Turns the settings file's text into the list of app path markers, falling back to the built-in
 * list whenever nothing usable is found.
 */
#include "platform/linux/mornix_app_markers.h"

#include <glib.h>

#include <memory>
#include <optional>

#include "senses/media.h"
#include "util/files.h"

namespace zibble {

std::vector<std::string> parseMornixAppPathMarkers(std::string_view keyFileText) {
    // Empty text, which is also what a missing or unreadable file gives, goes straight to the
    // defaults without parsing.
    if (keyFileText.empty()) return defaultMornixAppPathMarkers();
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), &g_key_file_free);
    std::vector<std::string> markers;
    // A parse failure leaves markers empty, which also ends in the defaults.
    if (g_key_file_load_from_data(file.get(), keyFileText.data(), keyFileText.size(), G_KEY_FILE_NONE,
                                  nullptr)) {
        gsize count = 0;
        if (gchar** list =
                g_key_file_get_string_list(file.get(), "Defaults", "MornixAppPathMarkers", &count, nullptr)) {
            // Empty items are skipped, so stray separators add no marker.
            for (gsize i = 0; i < count; ++i)
                if (list[i][0] != '\0') markers.emplace_back(list[i]);
            g_strfreev(list);
        }
    }
    // A value made only of empty items gives the defaults too.
    if (markers.empty()) return defaultMornixAppPathMarkers();
    return markers;
}

std::vector<std::string> readMornixAppPathMarkers(const std::filesystem::path& settingsFile) {
    const std::optional<std::string> text = readRegularFile(settingsFile);
    return parseMornixAppPathMarkers(text ? std::string_view(*text) : std::string_view());
}

}  // namespace zibble
