/*
 * Reads the idle time from the screen-saver extension's query-info reply, converting its
 * milliseconds to seconds, and answers 0 when the extension is missing or the request fails.
 */
#include "platform/linux/x_idle.h"

#include <xcb/screensaver.h>

#include <cstdlib>
#include <memory>

namespace zibble {

double XcbIdle::secondsSinceLastInput() {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_screensaver_id);
    if (!extension || !extension->present) return 0;
    const std::unique_ptr<xcb_screensaver_query_info_reply_t, decltype(&std::free)> info(
        xcb_screensaver_query_info_reply(connection_, xcb_screensaver_query_info(connection_, root_),
                                         nullptr),
        &std::free);
    return info ? info->ms_since_user_input / 1000.0 : 0;
}

}  // namespace zibble
