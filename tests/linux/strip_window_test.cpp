// The strip window on a real X server. Runs only when ZIBBLE_TEST_DISPLAY names a display for it (the
// integration script starts Xvfb and sets it), so that a plain test run never opens windows on a desktop.
#include "platform/linux/strip_window.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/x_pixel_format.h"
#include "platform/linux/x_screen.h"

namespace zibble {
namespace {

// xcb replies are allocated with malloc and must be released with free, which this deleter lets
// unique_ptr do.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

class StripWindowXTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("ZIBBLE_TEST_DISPLAY");
        // Skips the test rather than failing it, so ordinary runs without a test display still
        // pass.
        if (!display || !*display) GTEST_SKIP() << "set ZIBBLE_TEST_DISPLAY to run against an X server";
        int screenNumber = 0;
        // xcb_connect fills screenNumber from the display string, for example 0 for ":99".
        connection = xcb_connect(display, &screenNumber);
        ASSERT_EQ(xcb_connection_has_error(connection), 0) << "cannot open display " << display;
        screen = screenOfDisplay(connection, screenNumber);
        ASSERT_NE(screen, nullptr);
        format = *rootPixelFormat(connection, *screen);
        // screenPixel decodes exactly four bytes per pixel, so any other depth would misread the
        // colours.
        ASSERT_EQ(format.bitsPerPixel, 32) << "the test reads 32-bit pixels";
        // A white root, so that cut-off corners show.
        const std::uint32_t white = format.pixelValue(Rgba{255, 255, 255, 255});
        xcb_change_window_attributes(connection, screen->root, XCB_CW_BACK_PIXEL, &white);
        // Clears the root to the new white background, so anything not covered by the strip reads
        // back as white.
        xcb_clear_area(connection, 0, screen->root, 0, 0, 0, 0);
    }
    void TearDown() override {
        // The strip is destroyed before the connection closes because it still uses the
        // connection.
        strip.reset();
        if (connection) xcb_disconnect(connection);
    }

    void makeStrip(StripWindowSetup setup) {
        std::string error;
        strip = StripWindow::create(connection, *screen, std::move(setup), &error);
        ASSERT_TRUE(strip) << error;
    }

    // Waits until the server has handled everything sent, then hands the events to the strip.
    void pump() {
        // A reply arrives only after the server has handled every earlier request, so this round
        // trip makes sure the resulting events are queued.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            strip->handleEvent(*event);
            std::free(event);
        }
        // A second round trip lets the server finish the requests the strip sent while handling
        // those events, such as paints, before pixels are read back.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    // What the screen shows at (x, y), read back from the root window like a screenshot.
    Rgba screenPixel(int x, int y) {
        // Reads a single pixel with every plane enabled (~0u), from the root window so that it
        // includes the strip window on top.
        std::unique_ptr<xcb_get_image_reply_t, FreeDeleter> image(xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), 1, 1, ~0u),
            nullptr));
        if (!image) return Rgba{};
        const std::uint8_t* b = xcb_get_image_data(image.get());
        // Rebuilds the 32-bit pixel value in the server's byte order before the channels are taken
        // apart.
        const std::uint32_t v =
            format.mostSignificantFirst
                ? (std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | b[2] << 8 | b[3])
                : (std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 | b[1] << 8 | b[0]);
        auto channel = [v](std::uint32_t mask) {
            // Shifts each masked channel down to bit 0; for example, a mask of 0xff0000 has 16
            // trailing zeros, so red is shifted right by 16.
            return static_cast<std::uint8_t>((v & mask) >> __builtin_ctz(mask));
        };
        return Rgba{channel(format.redMask), channel(format.greenMask), channel(format.blueMask), 255};
    }

    PixelPoint windowPosition() {
        std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> reply(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, strip->window(), screen->root, 0, 0), nullptr));
        // Translates the window's (0, 0) into root coordinates; (-1, -1) means the query failed.
        return reply ? PixelPoint{reply->dst_x, reply->dst_y} : PixelPoint{-1, -1};
    }

    // Builds a button event for button 1 and hands it straight to the strip, bypassing the server,
    // so no real pointer is needed.
    void sendButton(std::uint8_t type, PixelPoint local) {
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = 1;
        event.event = strip->window();
        event.root = screen->root;
        // The root coordinates come from the window's current position, so after a drag they
        // follow the moved window.
        const PixelPoint origin = windowPosition();
        event.root_x = static_cast<std::int16_t>(origin.x + local.x);
        event.root_y = static_cast<std::int16_t>(origin.y + local.y);
        event.event_x = static_cast<std::int16_t>(local.x);
        event.event_y = static_cast<std::int16_t>(local.y);
        strip->handleEvent(reinterpret_cast<const xcb_generic_event_t&>(event));
    }
    // Only the root coordinates are filled in, since dragging follows the pointer's position on
    // the screen.
    void sendMotionTo(PixelPoint root) {
        xcb_motion_notify_event_t event{};
        event.response_type = XCB_MOTION_NOTIFY;
        event.event = strip->window();
        event.root_x = static_cast<std::int16_t>(root.x);
        event.root_y = static_cast<std::int16_t>(root.y);
        strip->handleEvent(reinterpret_cast<const xcb_generic_event_t&>(event));
    }

    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    XPixelFormat format;
    std::unique_ptr<StripWindow> strip;
};

ImageRef solid(PointSize size, int pixelWidth, int pixelHeight, Rgba colour) {
    PixelBuffer pixels(pixelWidth, pixelHeight);
    pixels.fill(colour);
    return makePixelImage(size, std::move(pixels));
}

// The strip's background colour, as the tests expect to read it back.
const Rgba stripDark{16, 16, 18, 255};
const Rgba white{255, 255, 255, 255};

TEST_F(StripWindowXTest, ShowsBothCharactersWhereTheLayoutSaysInTheScreensCorner) {
    // The second field is pixels per point: at 4, the 56 × 30-point strip becomes 224 × 120
    // pixels. The first field becomes the window role, checked in a later test.
    makeStrip(StripWindowSetup{"com.zibblebottouchbar.button", 4, std::nullopt, {}});
    XcbButton& mornix = strip->makeButton();
    XcbButton& zibble = strip->makeButton();
    // Pictures of the characters' sizes: the Mornix guy's canvas, the Zibble Bot's 22-pixel frame.
    const Rgba green{0, 200, 0, 255}, orange{250, 120, 0, 255};
    mornix.show(solid({42.5, 28.75}, 34, 23, green));
    zibble.show(solid({28, 28}, 22, 22, orange));
    // Button rectangles are in points: the left button covers points 0–34 and the right button
    // 34–56.
    strip->place(mornix, Rect{0, 0, 34, 30});
    strip->place(zibble, Rect{34, 0, 22, 30});
    strip->addToControlStrip();
    pump();

    // Without a window manager the work area is the whole screen; the corner keeps 8 pixels from its edges.
    const PixelPoint at = windowPosition();
    // 224 and 120 are the strip's size at 4 pixels per point, plus an 8-pixel gap from the screen
    // edge.
    EXPECT_EQ(at.x, screen->width_in_pixels - 224 - 8);
    EXPECT_EQ(at.y, screen->height_in_pixels - 120 - 8);
    auto pixel = [&](int x, int y) { return screenPixel(at.x + x, at.y + y); };

    // Mornix guy: 136 × 92 pixels at (0, 14); Zibble Bot: 88 × 88 at (136 + 0, 16).
    EXPECT_EQ(pixel(68, 13), stripDark);
    EXPECT_EQ(pixel(68, 14), green);
    EXPECT_EQ(pixel(1, 60), green);
    EXPECT_EQ(pixel(135, 105), green);
    EXPECT_EQ(pixel(68, 106), stripDark);
    // The 22-pixel grid is enlarged 4 × to 88, centred at (120 − 88) / 2 = 16, so row 104 is
    // already background.
    EXPECT_EQ(pixel(136, 15), stripDark);
    EXPECT_EQ(pixel(136, 16), orange);
    EXPECT_EQ(pixel(223, 103), orange);
    EXPECT_EQ(pixel(180, 104), stripDark);
    // Rounded corners let the white root show through.
    EXPECT_EQ(pixel(0, 0), white);
    EXPECT_EQ(pixel(223, 119), white);

    // A new picture repaints its character only.
    const Rgba blue{0, 0, 255, 255};
    // Only the right button changes; the left picture must survive untouched.
    zibble.show(solid({28, 28}, 22, 22, blue));
    pump();
    EXPECT_EQ(pixel(180, 60), blue);
    EXPECT_EQ(pixel(68, 60), green);

    // Hidden and shown again (an expose), the pixels come back.
    xcb_unmap_window(connection, strip->window());
    pump();
    xcb_map_window(connection, strip->window());
    pump();
    EXPECT_EQ(pixel(180, 60), blue);
    EXPECT_EQ(pixel(68, 60), green);
}

TEST_F(StripWindowXTest, StaysAboveOnEveryDesktopWithoutFocusOrTaskbarEntry) {
    makeStrip(StripWindowSetup{"com.zibblebottouchbar.button", 4, std::nullopt, {}});
    strip->addToControlStrip();
    pump();

    xcb_icccm_wm_hints_t hints{};
    ASSERT_TRUE(xcb_icccm_get_wm_hints_reply(connection, xcb_icccm_get_wm_hints(connection, strip->window()),
                                             &hints, nullptr));
    EXPECT_TRUE(hints.flags & XCB_ICCCM_WM_HINT_INPUT);
    EXPECT_EQ(hints.input, 0) << "never takes the keyboard focus";

    // Atom indices below follow this list's order: 0 is the state property, 1 to 4 are the
    // expected states, 5 is the role.
    const std::vector<xcb_atom_t> atoms =
        internAtoms(connection, {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY",
                                 "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "WM_WINDOW_ROLE"});
    // Reads up to 16 32-bit values of _NET_WM_STATE.
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> state(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, strip->window(), atoms[0], XCB_ATOM_ATOM, 0, 16),
        nullptr));
    ASSERT_TRUE(state);
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.get()));
    // The value length is in bytes, so dividing by 4 gives the atom count.
    const std::vector<xcb_atom_t> states(values, values + xcb_get_property_value_length(state.get()) / 4);
    // The comparison is on a vector, so the four states must appear in exactly this order.
    EXPECT_EQ(states, (std::vector<xcb_atom_t>{atoms[1], atoms[2], atoms[3], atoms[4]}));

    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> role(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, strip->window(), atoms[5], XCB_ATOM_STRING, 0, 64),
        nullptr));
    ASSERT_TRUE(role);
    EXPECT_EQ(std::string(static_cast<const char*>(xcb_get_property_value(role.get())),
                          static_cast<std::size_t>(xcb_get_property_value_length(role.get()))),
              "com.zibblebottouchbar.button");
}

TEST_F(StripWindowXTest, TapReachesTheCharacterUnderThePointerAndDragMovesAndRemembers) {
    std::vector<PixelPoint> drops;
    // At 2 pixels per point the strip is 112 × 60 pixels. It starts at the remembered (40, 30),
    // and each drop is recorded.
    makeStrip(StripWindowSetup{"id", 2, PixelPoint{40, 30}, [&](PixelPoint p) { drops.push_back(p); }});
    XcbButton& left = strip->makeButton();
    XcbButton& right = strip->makeButton();
    strip->place(left, Rect{0, 0, 34, 30});
    strip->place(right, Rect{34, 0, 22, 30});
    std::vector<std::string> taps;
    left.setTapHandler([&] { taps.push_back("left"); });
    right.setTapHandler([&] { taps.push_back("right"); });
    strip->addToControlStrip();
    pump();
    ASSERT_EQ(windowPosition(), (PixelPoint{40, 30})) << "the remembered position is used";

    // Local x = 100 is point 50, inside the right button (34–56). The 2-pixel move before release
    // stays under the drag threshold, so it counts as a tap.
    sendButton(XCB_BUTTON_PRESS, {100, 30});
    sendButton(XCB_BUTTON_RELEASE, {102, 31});
    // Local (10, 10) is point (5, 5), inside the left button.
    sendButton(XCB_BUTTON_PRESS, {10, 10});
    sendButton(XCB_BUTTON_RELEASE, {10, 10});
    EXPECT_EQ(taps, (std::vector<std::string>{"right", "left"}));

    sendButton(XCB_BUTTON_PRESS, {10, 10});
    // The press was at root (50, 40). The second motion shifts the pointer by (60, 20), which
    // moves the window from (40, 30) to (100, 50).
    sendMotionTo({40 + 10 + 30, 30 + 10 + 5});
    sendMotionTo({40 + 10 + 60, 30 + 10 + 20});
    sendButton(XCB_BUTTON_RELEASE, {10, 10});  // released over the press spot of the window where it now is
    pump();
    EXPECT_EQ(taps.size(), 2u) << "a drag is no tap";
    EXPECT_EQ(windowPosition(), (PixelPoint{100, 50}));
    // The drop callback runs once, with the final position.
    EXPECT_EQ(drops, (std::vector<PixelPoint>{{100, 50}}));
}

TEST_F(StripWindowXTest, ARememberedPositionOffEveryMonitorFallsBackToTheCorner) {
    // This position lies off every monitor, so it fails the reachability check and the default
    // corner is used instead.
    makeStrip(StripWindowSetup{"id", 4, PixelPoint{-5000, 20000}, {}});
    strip->addToControlStrip();
    pump();
    EXPECT_EQ(windowPosition(),
              (PixelPoint{screen->width_in_pixels - 224 - 8, screen->height_in_pixels - 120 - 8}));
}

}  // namespace
}  // namespace zibble
