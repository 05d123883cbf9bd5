#pragma once

#include <functional>

#include "util/image.h"

namespace zibble {

// One character's place on screen: it shows one picture at a time and reports taps.
class Button {
  public:
    virtual ~Button() = default;
    // Shows image, scaled proportionally to fit the button; a null image shows nothing (transparent).
    // Showing the image already shown changes nothing.
    virtual void show(ImageRef image) = 0;
    // Sets the handler called on the main thread for every tap (a press and release without a drag);
    // replaces an earlier handler.
    virtual void setTapHandler(std::function<void()> handler) = 0;
};

}  // namespace zibble
