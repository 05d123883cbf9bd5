#pragma once

#include <xcb/xcb.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/strip_geometry.h"

namespace zibble {

// Interns the atoms in one round trip; XCB_ATOM_NONE where the server refused one.
std::vector<xcb_atom_t> internAtoms(xcb_connection_t* connection, std::initializer_list<const char*> names);

// What the strip needs to know about the screen to place and size itself.
struct ScreenFacts {
    PixelRect screen;                   // the whole root window
    std::vector<PixelRect> monitors;    // active outputs (RandR); the screen alone without RandR
    std::optional<PixelRect> primary;   // the primary monitor (or the first active one)
    std::optional<PixelRect> workArea;  // _NET_WORKAREA of the current desktop, when a window manager sets it
    std::optional<double> xftDpi;       // Xft.dpi of the X resources, when set
};

ScreenFacts readScreenFacts(xcb_connection_t* connection, const xcb_screen_t& screen);

// Where the strip goes by default: the work area of the primary monitor (their intersection), else whichever
// of the two is known, else the screen.
PixelRect defaultArea(const ScreenFacts& facts);

// The Xft.dpi value of an X resource database string; none when absent or not a positive number.
std::optional<double> xftDpiFromResources(const std::string& resources);

// The screen numbered `number` of the connection; null when there is none.
xcb_screen_t* screenOfDisplay(xcb_connection_t* connection, int number);

}  // namespace zibble
