/*
 * Rewrites the settings file with the strip position: an existing file is read and parsed with its
 * comments, the two integers are set in [Defaults], and the text is written atomically once the
 * folder exists.
 */
#include "platform/linux/strip_position_store.h"

#include <glib.h>

#include <memory>
#include <string>

#include "util/files.h"
#include "util/folders.h"

namespace zibble {

namespace {

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

}  // namespace

bool storeStripPosition(const std::filesystem::path& settingsFile, PixelPoint position) {
    std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
    std::error_code ignored;
    // An error while checking existence counts as no file, so the write starts from an empty key
    // file.
    if (std::filesystem::exists(settingsFile, ignored)) {
        const std::optional<std::string> text = readRegularFile(settingsFile);
        if (!text) return false;
        // An empty file is not parsed; a read or parse failure returns false before anything is
        // written.
        if (!text->empty() &&
            !g_key_file_load_from_data(file.get(), text->data(), text->size(),
                                       static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS), nullptr))
            return false;
    }
    g_key_file_set_integer(file.get(), "Defaults", "StripX", position.x);
    g_key_file_set_integer(file.get(), "Defaults", "StripY", position.y);
    gsize length = 0;
    gchar* data = g_key_file_to_data(file.get(), &length, nullptr);
    if (!data) return false;
    // The text is copied out so GLib's buffer can be freed before the file calls, which may fail
    // and return.
    const std::string bytes(data, length);
    g_free(data);
    if (!createPrivateFolder(settingsFile.parent_path())) return false;
    return writeFileAtomically(settingsFile, bytes);
}

}  // namespace zibble
