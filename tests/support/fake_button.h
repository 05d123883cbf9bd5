#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/button.h"
#include "platform/clock.h"

namespace zibble {

// A button that records every image it is asked to show, with the clock's time, and taps on request.
class FakeButton : public Button {
  public:
    struct Shown {
        Instant at;
        ImageRef image;
    };

    explicit FakeButton(const Clock& clock) : clock_(clock) {}

    void show(ImageRef image) override { shown.push_back({clock_.now(), std::move(image)}); }
    void setTapHandler(std::function<void()> handler) override { tapHandler_ = std::move(handler); }

    // Taps the button as the user would; nothing happens before a handler is set.
    void tap() {
        if (tapHandler_) tapHandler_();
    }
    // The image on screen now; null before anything was shown.
    ImageRef current() const { return shown.empty() ? nullptr : shown.back().image; }
    bool hasTapHandler() const { return static_cast<bool>(tapHandler_); }

    // Every call of show, oldest first (a repeated image is recorded again).
    std::vector<Shown> shown;

  private:
    const Clock& clock_;
    std::function<void()> tapHandler_;
};

}  // namespace zibble
