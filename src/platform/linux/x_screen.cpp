/*
 * Gathers the screen geometry and settings the strip needs: the RandR monitors and the primary
 * one, the current desktop's _NET_WORKAREA, and Xft.dpi from the RESOURCE_MANAGER property.
 * Replies are held in Reply pointers released with std::free, as xcb replies are. readScreenFacts
 * calls the other helpers in turn and falls back to the whole screen where they find nothing, and
 * defaultArea then picks the strip's area from those facts.
 */
#include "platform/linux/x_screen.h"

#include <xcb/randr.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace zibble {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// The value of a 32-bit property as a list of numbers; empty when absent or of another format.
std::vector<std::uint32_t> cardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                     std::uint32_t maxLongs) {
    // An atom the server did not intern makes no request at all.
    if (property == XCB_ATOM_NONE) return {};
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_CARDINAL, 0, maxLongs), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the number of 32-bit values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(values, values + count);
}

std::vector<PixelRect> randrMonitors(xcb_connection_t* c, xcb_window_t root,
                                     std::optional<PixelRect>& primary) {
    std::vector<PixelRect> monitors;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present) return monitors;
    // Outputs and the primary output need RandR 1.3; the server answers them only to clients that said so.
    Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 3), nullptr));
    // A later major version is accepted; only a 1.x below 1.3 is refused.
    if (!version || (version->major_version == 1 && version->minor_version < 3)) return monitors;

    Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(c, xcb_randr_get_screen_resources_current(c, root),
                                                     nullptr));
    if (!resources) return monitors;
    Reply<xcb_randr_get_output_primary_reply_t> primaryOutput(
        xcb_randr_get_output_primary_reply(c, xcb_randr_get_output_primary(c, root), nullptr));

    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int outputCount = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < outputCount; ++i) {
        Reply<xcb_randr_get_output_info_reply_t> output(xcb_randr_get_output_info_reply(
            c, xcb_randr_get_output_info(c, outputs[i], resources->config_timestamp), nullptr));
        // An output without a CRTC shows nothing and takes no part in the layout.
        if (!output || output->crtc == XCB_NONE) continue;
        Reply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
            c, xcb_randr_get_crtc_info(c, output->crtc, resources->config_timestamp), nullptr));
        if (!crtc || crtc->width == 0 || crtc->height == 0) continue;
        const PixelRect rect{crtc->x, crtc->y, crtc->width, crtc->height};
        monitors.push_back(rect);
        // When the primary output is not among the active ones, primary is left as the caller
        // passed it and the first monitor is taken below.
        if (primaryOutput && primaryOutput->output == outputs[i]) primary = rect;
    }
    if (!primary && !monitors.empty()) primary = monitors.front();
    return monitors;
}

}  // namespace

std::vector<xcb_atom_t> internAtoms(xcb_connection_t* c, std::initializer_list<const char*> names) {
    // Every request is sent before any reply is awaited, so all names cost one round trip instead
    // of one each.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const char* name : names)
        cookies.push_back(xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    std::vector<xcb_atom_t> atoms;
    for (const auto& cookie : cookies) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
        // A failed request leaves XCB_ATOM_NONE in its slot, keeping atoms aligned with names.
        atoms.push_back(reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
    }
    return atoms;
}

std::optional<double> xftDpiFromResources(const std::string& resources) {
    std::istringstream lines(resources);
    std::string line;
    while (std::getline(lines, line)) {
        constexpr std::string_view key = "Xft.dpi:";
        // Only lines starting exactly with the key match; leading spaces or another letter case do
        // not.
        if (line.compare(0, key.size(), key) != 0) continue;
        const char* value = line.c_str() + key.size();
        char* end = nullptr;
        const double dpi = std::strtod(value, &end);
        // The first matching line decides: strtod skips spaces after the colon, and an unparsable
        // or out-of-range value gives none without looking at later lines.
        if (end != value && dpi > 0 && dpi < 10000) return dpi;
        return std::nullopt;
    }
    return std::nullopt;
}

ScreenFacts readScreenFacts(xcb_connection_t* c, const xcb_screen_t& screen) {
    ScreenFacts facts;
    facts.screen = PixelRect{0, 0, screen.width_in_pixels, screen.height_in_pixels};
    facts.monitors = randrMonitors(c, screen.root, facts.primary);
    if (facts.monitors.empty()) {
        facts.monitors.push_back(facts.screen);
        facts.primary = facts.screen;
    }

    const std::vector<xcb_atom_t> atoms = internAtoms(c, {"_NET_WORKAREA", "_NET_CURRENT_DESKTOP"});
    // _NET_WORKAREA holds four values (x, y, width, height) per desktop; up to 64 desktops are
    // read.
    const std::vector<std::uint32_t> area = cardinals(c, screen.root, atoms[0], 4 * 64);
    const std::vector<std::uint32_t> current = cardinals(c, screen.root, atoms[1], 1);
    const std::size_t desktop = current.empty() ? 0 : current[0];
    // Example: desktop 2 needs at least 12 values and uses a[8..11]; a shorter list leaves
    // workArea unset.
    if (area.size() >= 4 * (desktop + 1)) {
        const std::uint32_t* a = area.data() + 4 * desktop;
        const PixelRect rect{static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
                             static_cast<int>(a[3])};
        if (!rect.empty()) facts.workArea = rect;
    }

    // Asks for at most 16384 longs, 64 KiB, of the resource string; a longer one arrives cut off
    // at that length.
    Reply<xcb_get_property_reply_t> resources(xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen.root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 16384),
        nullptr));
    if (resources && resources->format == 8) {
        const std::string text(static_cast<const char*>(xcb_get_property_value(resources.get())),
                               static_cast<std::size_t>(xcb_get_property_value_length(resources.get())));
        facts.xftDpi = xftDpiFromResources(text);
    }
    return facts;
}

PixelRect defaultArea(const ScreenFacts& facts) {
    if (facts.primary && facts.workArea) {
        const PixelRect both = intersection(*facts.primary, *facts.workArea);
        // A primary monitor lying wholly outside the work area falls through to the primary
        // monitor alone.
        if (!both.empty()) return both;
    }
    if (facts.primary) return *facts.primary;
    if (facts.workArea) return *facts.workArea;
    return facts.screen;
}

xcb_screen_t* screenOfDisplay(xcb_connection_t* connection, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // number counts down with each screen, so screen k is returned on the k-th step; a negative or
    // too large number runs out of screens and gives null.
    for (; it.rem; --number, xcb_screen_next(&it)) {
        if (number == 0) return it.data;
    }
    return nullptr;
}

}  // namespace zibble
