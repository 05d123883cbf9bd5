/*
 * Creates and runs the strip as an X window through xcb: create() checks the display's pixel
 * format, the private constructor sizes the window from stripItemSize times the scale, and build()
 * places it, creates the window, a server-side backing pixmap and a GC, then sets window-manager
 * properties and rounds the corners. Buttons draw through the private StripCanvas base: paint()
 * uploads pixels into the backing pixmap and copies them to the window, and Expose events copy
 * from the same pixmap. Pointer events go to a PointerGesture, which turns them into drags that
 * move the window or taps that reach the first button whose frame holds the point. Nothing shows
 * until addToControlStrip() maps the window, and copies to the window are skipped until then.
 */
#include "platform/linux/strip_window.h"

#include <unistd.h>
#include <xcb/shape.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/linux/x_screen.h"

namespace zibble {

namespace {

// A touch strip's near-black.
constexpr Rgba stripBackground{16, 16, 18, 255};
// Multiplied by the scale in shapeCorners(), so at scale 4 the corners have a 20-pixel radius.
constexpr double cornerRadiusPoints = 5;
// The default corner keeps this far from the work area's edges.
constexpr int cornerMarginPoints = 2;
// At least this much of a remembered position must lie on a monitor for it to be used.
constexpr int reachablePoints = 8;
// A press that moves further than this many pixels becomes a drag.
constexpr int dragThresholdPixels = 4;

constexpr const char* windowTitle = "Zibble Bot Touch Bar";
// Instance and class, each ending in a zero byte; the desktop file's StartupWMClass names the class.
constexpr char windowClass[] = "zibblebot-touchbar\0ZibbleBotTouchBar";

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Negative coordinates keep their two's-complement bit pattern, which the server reads back as a
// negative 16-bit position.
std::uint32_t asCard32(int value) {
    return static_cast<std::uint32_t>(value);
}

xcb_rectangle_t toXRectangle(PixelRect r) {
    return xcb_rectangle_t{static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
                           static_cast<std::uint16_t>(r.width), static_cast<std::uint16_t>(r.height)};
}

}  // namespace

std::unique_ptr<StripWindow> StripWindow::create(xcb_connection_t* connection, xcb_screen_t& screen,
                                                 StripWindowSetup setup, std::string* error) {
    // Clamping here, before the size is computed, keeps 0 or negative scales at 1 and large ones
    // at 32.
    setup.scale = std::clamp(setup.scale, 1, 32);
    const std::optional<XPixelFormat> format = rootPixelFormat(connection, screen);
    if (!format) {
        if (error)
            *error = "the display's default visual is not a true-colour visual of 16 to 32 bits a pixel";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it and the object is built with
    // new.
    std::unique_ptr<StripWindow> strip(new StripWindow(connection, screen, std::move(setup), *format));
    if (!strip->build(error)) return nullptr;
    return strip;
}

StripWindow::StripWindow(xcb_connection_t* connection, xcb_screen_t& screen, StripWindowSetup setup,
                         XPixelFormat format)
    : connection_(connection),
      screen_(screen),
      setup_(std::move(setup)),
      format_(format),
      size_{static_cast<int>(stripItemSize.width) * setup_.scale,
            static_cast<int>(stripItemSize.height) * setup_.scale},
      gesture_(dragThresholdPixels) {}

// Buttons are destroyed first because each holds a reference to this window as its canvas; the
// flush sends the free and destroy requests even if the connection is not flushed again.
StripWindow::~StripWindow() {
    buttons_.clear();
    if (gc_ != XCB_NONE) xcb_free_gc(connection_, gc_);
    if (backing_ != XCB_NONE) xcb_free_pixmap(connection_, backing_);
    if (window_ != XCB_NONE) xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
}

bool StripWindow::build(std::string* error) {
    const ScreenFacts facts = readScreenFacts(connection_, screen_);
    const int scale = setup_.scale;
    // The remembered position is kept only if enough of the strip lies on a current monitor; at
    // scale 4 that is 8 × 4 = 32 pixels.
    if (setup_.position && isReachable(*setup_.position, size_, facts.monitors, reachablePoints * scale)) {
        origin_ = *setup_.position;
    } else {
        // At scale 4 the strip sits 2 × 4 = 8 pixels in from the bottom-right of the default work
        // area.
        origin_ = bottomRightCorner(defaultArea(facts), size_, cornerMarginPoints * scale);
    }

    const std::uint32_t backgroundPixel = format_.pixelValue(stripBackground);
    window_ = xcb_generate_id(connection_);
    // X reads the value list in the order of the mask bits, so the background pixel must come
    // before the event mask; button-motion reports movement only while a button is held.
    const std::uint32_t windowValues[] = {backgroundPixel,
                                          XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                              XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_BUTTON_MOTION |
                                              XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_void_cookie_t created = xcb_create_window_checked(
        connection_, screen_.root_depth, window_, screen_.root, static_cast<std::int16_t>(origin_.x),
        static_cast<std::int16_t>(origin_.y), static_cast<std::uint16_t>(size_.width),
        static_cast<std::uint16_t>(size_.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_.root_visual,
        XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, windowValues);
    // The checked request makes this a round trip, so a refusal is seen at once; the error reply
    // is malloc'd, hence freed with free. window_ is reset so the destructor does not destroy an
    // id the server never created.
    if (std::unique_ptr<xcb_generic_error_t, FreeDeleter> failed{xcb_request_check(connection_, created)}) {
        if (error) *error = "the display refused to create the strip window";
        window_ = XCB_NONE;
        return false;
    }

    // The pixmap takes the root depth, like the window, so copy_area between them is valid; the
    // window is passed only to pick the screen.
    backing_ = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, screen_.root_depth, backing_, window_,
                      static_cast<std::uint16_t>(size_.width), static_cast<std::uint16_t>(size_.height));
    gc_ = xcb_generate_id(connection_);
    const std::uint32_t gcValues[] = {backgroundPixel, 0};
    // Graphics exposures are off so copy_area does not flood the connection with GraphicsExpose
    // and NoExpose events; the values follow mask-bit order, foreground first.
    xcb_create_gc(connection_, gc_, backing_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, gcValues);
    const xcb_rectangle_t whole = toXRectangle(PixelRect{0, 0, size_.width, size_.height});
    // A new pixmap's contents are undefined, so it is filled with the background before anything
    // is copied from it.
    xcb_poly_fill_rectangle(connection_, backing_, gc_, 1, &whole);

    // Hints are set while the window is still unmapped, because window managers read them when the
    // window is first mapped.
    setProperties();
    shapeCorners();
    return true;
}

void StripWindow::setProperties() {
    // The returned atoms follow the order of these names, and the enum below indexes them, so the
    // two lists must stay in the same order.
    const std::vector<xcb_atom_t> atoms = internAtoms(
        connection_,
        {"UTF8_STRING", "_NET_WM_NAME", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_STATE",
         "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
         "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_DESKTOP", "_NET_WM_PID", "_MOTIF_WM_HINTS", "WM_WINDOW_ROLE"});
    enum {
        utf8,
        netName,
        type,
        typeUtility,
        state,
        above,
        sticky,
        skipTaskbar,
        skipPager,
        desktop,
        pid,
        motif,
        role
    };
    const auto set = [this](xcb_atom_t property, xcb_atom_t kind, std::uint8_t format, std::size_t count,
                            const void* data) {
        // An atom that could not be interned is skipped, leaving that property unset rather than
        // failing the whole setup.
        if (property == XCB_ATOM_NONE) return;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, property, kind, format,
                            static_cast<std::uint32_t>(count), data);
    };

    // The title is set twice: as a Latin-1 WM_NAME and as a UTF-8 _NET_WM_NAME, which EWMH window
    // managers prefer.
    xcb_icccm_set_wm_name(connection_, window_, XCB_ATOM_STRING, 8, std::strlen(windowTitle), windowTitle);
    set(atoms[netName], atoms[utf8], 8, std::strlen(windowTitle), windowTitle);
    // sizeof counts both embedded terminators, so instance and class are sent each with its zero
    // byte, as WM_CLASS requires.
    xcb_icccm_set_wm_class(connection_, window_, sizeof windowClass, windowClass);
    set(atoms[role], XCB_ATOM_STRING, 8, setup_.identifier.size(), setup_.identifier.data());

    // Never take the keyboard focus: the app in front stays in front when a character is tapped.
    xcb_icccm_wm_hints_t hints{};
    // An input hint of false tells the window manager not to give this window focus when it is
    // clicked.
    xcb_icccm_wm_hints_set_input(&hints, 0);
    xcb_icccm_wm_hints_set_normal(&hints);
    xcb_icccm_set_wm_hints(connection_, window_, &hints);

    // A fixed size at a position the user chose (or the program's own corner), which window managers keep.
    xcb_size_hints_t sizeHints{};
    // The first argument marks the position as user-specified, which most window managers honour
    // instead of placing the window themselves.
    xcb_icccm_size_hints_set_position(&sizeHints, 1, origin_.x, origin_.y);
    // Equal minimum and maximum sizes make the window non-resizable.
    xcb_icccm_size_hints_set_min_size(&sizeHints, size_.width, size_.height);
    xcb_icccm_size_hints_set_max_size(&sizeHints, size_.width, size_.height);
    xcb_icccm_size_hints_set_win_gravity(&sizeHints, XCB_GRAVITY_NORTH_WEST);
    xcb_icccm_set_wm_normal_hints(connection_, window_, &sizeHints);

    // No title bar or border.
    const std::uint32_t motifHints[5] = {2 /* decorations field set */, 0, 0 /* none */, 0, 0};
    set(atoms[motif], atoms[motif], 32, 5, motifHints);
    set(atoms[type], XCB_ATOM_ATOM, 32, 1, &atoms[typeUtility]);
    // Above other windows, on every workspace, out of taskbars and pagers (which also keeps it out of the
    // window switchers of the common desktops).
    const xcb_atom_t states[] = {atoms[above], atoms[sticky], atoms[skipTaskbar], atoms[skipPager]};
    set(atoms[state], XCB_ATOM_ATOM, 32, std::size(states), states);
    // Under EWMH, desktop 0xFFFFFFFF means the window is shown on every desktop.
    const std::uint32_t allDesktops = 0xFFFFFFFF;
    set(atoms[desktop], XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    const std::uint32_t processId = asCard32(static_cast<int>(getpid()));
    set(atoms[pid], XCB_ATOM_CARDINAL, 32, 1, &processId);
    // Passing one byte less than the buffer keeps its last byte zero, so strlen stops even when
    // gethostname truncates the name without terminating it.
    std::array<char, 256> host{};
    if (gethostname(host.data(), host.size() - 1) == 0) {
        xcb_icccm_set_wm_client_machine(connection_, window_, XCB_ATOM_STRING, 8, std::strlen(host.data()),
                                        host.data());
    }
}

void StripWindow::shapeCorners() {
    // If the SHAPE extension is absent, the window keeps square corners.
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
    if (!shape || !shape->present) return;  // square corners then
    const int radius = static_cast<int>(cornerRadiusPoints * setup_.scale);
    std::vector<xcb_rectangle_t> rectangles;
    for (const PixelRect& r : roundedRectangle(size_, radius))
        rectangles.push_back(toXRectangle(r));
    // SO_SET replaces the bounding shape with the union of the rounded-rectangle strips, so pixels
    // outside them are neither drawn nor clickable.
    xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                         window_, 0, 0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
}

XcbButton& StripWindow::makeButton(Rasterizer rasterizer) {
    // The cast to the private base is allowed inside a member; the unique_ptr keeps each button at
    // a fixed address while the vector grows, so returned references stay valid for the window's
    // life.
    buttons_.push_back(std::make_unique<XcbButton>(static_cast<StripCanvas&>(*this), std::move(rasterizer)));
    return *buttons_.back();
}

// A button not made by this window is ignored.
void StripWindow::place(Button& button, Rect frame) {
    for (const auto& own : buttons_) {
        if (own.get() != &button) continue;
        if (const std::optional<PixelRect> old = own->frame()) {
            // Clear where it was, in case it moves.
            paint(*old, composeRegion(PixelSize{old->width, old->height}, stripBackground, {}, nullptr));
        }
        // The frame is converted from points to pixels and clipped to the window, so a frame
        // partly outside the strip keeps only its visible part.
        own->placeAt(intersection(toPixels(frame, setup_.scale), PixelRect{0, 0, size_.width, size_.height}));
        return;
    }
}

void StripWindow::addToControlStrip() {
    // Mapping happens once; later calls only raise the window again.
    if (!mapped_) {
        xcb_map_window(connection_, window_);
        mapped_ = true;
    }
    const std::uint32_t stackAbove = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &stackAbove);
    // The flush makes the map and raise take effect now rather than at the next event-loop flush.
    xcb_flush(connection_);
}

Rgba StripWindow::background() const {
    return stripBackground;
}

void StripWindow::paint(PixelRect area, const PixelBuffer& pixels) {
    // A buffer whose size differs from the area is dropped rather than drawn stretched or cut.
    if (area.empty() || pixels.width() != area.width || pixels.height() != area.height) return;
    // Large strips are sent in bands that fit the server's request limit.
    const std::uint64_t maxRequestBytes = std::uint64_t{xcb_get_maximum_request_length(connection_)} * 4;
    const int stride = format_.stride(area.width);
    // With a 262,140-byte limit and a 1,600-byte stride, each band is (262,140 − 64) / 1,600 = 163
    // rows; max() guarantees at least one row even if a single row exceeds the limit.
    const int rowsPerRequest = std::max(
        1, static_cast<int>((maxRequestBytes > 64 ? maxRequestBytes - 64 : 64) / std::uint64_t(stride)));
    for (int row = 0; row < area.height; row += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, area.height - row);
        const std::vector<std::uint8_t> data = packPixels(pixels, format_, row, rows);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, backing_, gc_,
                      static_cast<std::uint16_t>(area.width), static_cast<std::uint16_t>(rows),
                      static_cast<std::int16_t>(area.x), static_cast<std::int16_t>(area.y + row), 0,
                      static_cast<std::uint8_t>(format_.depth), static_cast<std::uint32_t>(data.size()),
                      data.data());
    }
    // The window is updated from the pixmap once all bands have been uploaded.
    copyToWindow(area);
}

void StripWindow::copyToWindow(PixelRect area) {
    // Before mapping, the drawing stays in the backing pixmap; the first Expose after mapping
    // copies it to the window.
    if (!mapped_ || area.empty()) return;
    xcb_copy_area(connection_, backing_, window_, gc_, static_cast<std::int16_t>(area.x),
                  static_cast<std::int16_t>(area.y), static_cast<std::int16_t>(area.x),
                  static_cast<std::int16_t>(area.y), static_cast<std::uint16_t>(area.width),
                  static_cast<std::uint16_t>(area.height));
}

void StripWindow::moveTo(PixelPoint origin) {
    // origin_ is updated before the server confirms the move, so position() follows the drag
    // immediately.
    origin_ = origin;
    const std::uint32_t values[] = {asCard32(origin.x), asCard32(origin.y)};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
}

// A blocking round trip that translates the window's (0, 0) to root coordinates, giving where the
// window manager actually put it; on failure the last requested origin is returned.
PixelPoint StripWindow::queryPosition() {
    std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> reply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window_, screen_.root, 0, 0), nullptr));
    if (!reply) return origin_;
    return PixelPoint{reply->dst_x, reply->dst_y};
}

void StripWindow::handleEvent(const xcb_generic_event_t& event) {
    // Clearing the high bit also accepts events sent with SendEvent.
    switch (event.response_type & 0x7f) {
        case XCB_EXPOSE: {
            const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
            if (expose.window == window_)
                copyToWindow(PixelRect{expose.x, expose.y, expose.width, expose.height});
            break;
        }
        case XCB_BUTTON_PRESS: {
            const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
            // Only the primary button (detail 1) on this window starts a gesture.
            if (press.event != window_ || press.detail != 1) break;
            const PixelPoint root{press.root_x, press.root_y};
            const PixelPoint local{press.event_x, press.event_y};
            // The third point is the window's top-left on the root, which the gesture moves by the
            // pointer's travel.
            gesture_.press(root, local, PixelPoint{root.x - local.x, root.y - local.y});
            break;
        }
        case XCB_MOTION_NOTIFY: {
            const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
            if (motion.event != window_) break;
            // The gesture yields an origin only once the pointer has moved past the drag
            // threshold, so small jitters during a tap do not move the window.
            if (const std::optional<PixelPoint> origin =
                    gesture_.motion(PixelPoint{motion.root_x, motion.root_y}))
                moveTo(*origin);
            break;
        }
        case XCB_BUTTON_RELEASE: {
            const auto& release = reinterpret_cast<const xcb_button_release_event_t&>(event);
            if (release.event != window_ || release.detail != 1) break;
            const PointerGesture::Release done = gesture_.release(PixelPoint{release.root_x, release.root_y});
            if (done.kind == PointerGesture::Release::Kind::drop) {
                moveTo(done.at);
                // The window manager may adjust the drop point, so the real position is read back
                // before it is stored and reported.
                origin_ = queryPosition();
                if (setup_.dropped) setup_.dropped(origin_);
            } else if (done.kind == PointerGesture::Release::Kind::tap) {
                // The tap point is compared with the buttons' window-relative frames; the first
                // match wins, and unplaced buttons are skipped.
                for (const auto& button : buttons_) {
                    if (button->frame() && button->frame()->contains(done.at)) {
                        button->tap();
                        break;
                    }
                }
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace zibble
