#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosting/host.h"
#include "platform/linux/pointer_gesture.h"
#include "platform/linux/strip_geometry.h"
#include "platform/linux/x_pixel_format.h"
#include "platform/linux/xcb_button.h"

namespace zibble {

struct StripWindowSetup {
    std::string identifier;  // the item's identifier; also the window's role
    int scale = 4;           // device pixels per point, a whole number
    // The remembered top-left on screen; used only when the strip would be reachable there on the current
    // monitors, else the strip goes to the bottom-right corner of the primary monitor's work area.
    std::optional<PixelPoint> position;
    // Called with the strip's new top-left after the user dragged it somewhere.
    std::function<void(PixelPoint)> dropped;
};

// The strip: a small dark window with rounded corners that stays above other windows on every workspace,
// never takes the keyboard focus and stays out of taskbars, pagers and window switchers. It holds one region
// per character; pressing and dragging moves it, a press and release without moving taps the character under
// the pointer.
class StripWindow final : public ControlStripItem, private StripCanvas {
  public:
    // The window, not yet shown; null with *error set when it cannot be made on this display.
    static std::unique_ptr<StripWindow> create(xcb_connection_t* connection, xcb_screen_t& screen,
                                               StripWindowSetup setup, std::string* error);
    ~StripWindow() override;
    StripWindow(const StripWindow&) = delete;
    StripWindow& operator=(const StripWindow&) = delete;

    // A new character region, owned by the window; it shows nothing until place() lays it out.
    XcbButton& makeButton(Rasterizer rasterizer = {});

    const std::string& identifier() const override { return setup_.identifier; }
    void place(Button& button, Rect frame) override;
    // Maps the window and raises it above its siblings.
    void addToControlStrip() override;

    // Handles one event of the connection (those of other windows are ignored).
    void handleEvent(const xcb_generic_event_t& event);

    xcb_window_t window() const { return window_; }
    int scale() const { return setup_.scale; }
    PixelSize pixelSize() const { return size_; }
    PixelPoint position() const { return origin_; }

  private:
    StripWindow(xcb_connection_t* connection, xcb_screen_t& screen, StripWindowSetup setup,
                XPixelFormat format);
    bool build(std::string* error);
    void setProperties();
    void shapeCorners();

    Rgba background() const override;
    void paint(PixelRect area, const PixelBuffer& pixels) override;
    void copyToWindow(PixelRect area);
    void moveTo(PixelPoint origin);
    PixelPoint queryPosition();

    xcb_connection_t* connection_;
    xcb_screen_t& screen_;
    StripWindowSetup setup_;
    XPixelFormat format_;
    PixelSize size_;
    PixelPoint origin_;
    xcb_window_t window_ = XCB_NONE;
    xcb_pixmap_t backing_ = XCB_NONE;  // the window's pixels, kept on the server so that exposes cost nothing
    xcb_gcontext_t gc_ = XCB_NONE;
    bool mapped_ = false;
    PointerGesture gesture_;
    std::vector<std::unique_ptr<XcbButton>> buttons_;
};

}  // namespace zibble
