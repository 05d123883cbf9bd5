// The animations made anew on every request: they hold random choices or depend on an argument.

#include <array>
#include <memory>
#include <unordered_map>
#include <utility>

#include "figure/anim_support.h"
#include "figure/animations.h"
#include "figure/render.h"
#include "figure/scenes.h"
#include "figure/tables.h"
#include "util/surface.h"

namespace zibble {

namespace {

// Pose images of one built animation: a picture that recurs within the list is one image object, while
// every call makes its own.
class PoseImages {
  public:
    ImageRef operator()(const Pose& pose) {
        auto found = images_.find(pose);
        if (found == images_.end()) found = images_.emplace(pose, poseImage(pose)).first;
        return found->second;
    }

  private:
    std::unordered_map<Pose, ImageRef> images_;
};

}  // namespace

FrameList readingLoop(Random& random) {
    const Pose reading{.lookY = 0.6, .prop = Prop::book(0), .glasses = true};
    PoseImages image;
    FrameList list{"readingLoop", {}};
    list.frames.push_back(Frame{image(reading), anim::uniformClosed(random, 0.8, 1.8)});
    if (random.uniformInt(0, 3) == 0) {  // a blink, one time in four
        Pose blinking = reading;
        blinking.eyes = Eyes::closed;
        list.frames.push_back(Frame{image(blinking), 0.1});
        list.frames.push_back(Frame{image(reading), 0.5});
    }
    for (int page : {1, 2, 3}) {
        Pose turning = reading;
        turning.prop = Prop::book(page);
        list.frames.push_back(Frame{image(turning), 0.09});
    }
    list.frames.push_back(Frame{image(reading), 0.2});
    return list;
}

FrameList nightIdle(Random& random) {
    // The candle's flame runs through its three shapes across the whole list, ending included.
    PoseImages image;
    FrameList list{"nightIdle", {}};
    int k = 0;
    const auto add = [&](Pose pose, double secs) {
        pose.prop = Prop::candle(k % 3);
        ++k;
        list.frames.push_back(Frame{image(pose), secs});
    };
    const int sitting = 12 + random.uniformInt(0, 16);
    for (int i = 0; i < sitting; ++i)
        add(Pose{}, 0.3);
    switch (random.uniformInt(0, 3)) {
        case 0:
            add(Pose{.eyes = Eyes::closed}, 0.1);
            add(Pose{}, 0.3);
            break;
        case 1:
            add(Pose{.lookX = -0.9}, 0.7);
            add(Pose{}, 0.15);
            add(Pose{.lookX = 0.9}, 0.7);
            add(Pose{}, 0.2);
            break;
        case 2:
            add(Pose{.eyes = Eyes::half}, 0.25);
            add(Pose{.lift = 1, .eyes = Eyes::closed, .yawn = true}, 0.9);
            add(Pose{.eyes = Eyes::closed, .yawn = true}, 0.3);
            add(Pose{.eyes = Eyes::half}, 0.6);
            add(Pose{}, 0.2);
            break;
        default:
            add(Pose{.eyes = Eyes::half}, 1.2);
            add(Pose{}, 0.3);
            break;
    }
    return list;
}

FrameList idleFlourish(bool night, Random& random) {
    struct Choice {
        const FrameList& (*animation)();
        int weight;
    };
    const std::array<Choice, 6> choices{{
        {blink, 26},
        {doubleBlink, 10},
        {lookAround, 16},
        {sparkle, 12},
        {stretch, 8},
        {yawn, night ? 40 : 3},
    }};
    int total = 0;
    for (const Choice& choice : choices)
        total += choice.weight;
    int drawn = random.uniformInt(0, total - 1);
    for (const Choice& choice : choices) {
        if (drawn < choice.weight) return choice.animation();
        drawn -= choice.weight;
    }
    return choices.back().animation();  // only when the source answers outside the range it was asked for
}

namespace {

constexpr int agentTripFrames = 14;
constexpr double agentTripSecs = 0.08;

// A picture with up to three small agents in front of it, walking off to the right one after another (two
// frames apart) or coming back from the right and vanishing into the figure.
class AgentTripImage final : public Image {
  public:
    AgentTripImage(ImageRef base, int step, bool leaving)
        : Image(canvasSize), base_(std::move(base)), step_(step), leaving_(leaving) {}

    void draw(Surface& surface) const override {
        if (base_) surface.drawImage(*base_);
        surface.setAntialiasing(false);
        for (int h = 0; h < 3; ++h) {
            const int w = step_ - 2 * h;
            if (w < 0) continue;  // not out yet
            const int column = leaving_ ? 20 + 3 * w : 35 - 3 * w;
            std::span<const std::string_view> sprite;
            const bool walking = column >= 21 && column <= 33;
            if (leaving_ ? w == 0 : (column >= 16 && column < 21)) {
                sprite = puffSprite;
            } else if (leaving_ ? column <= 33 : walking) {
                sprite = miniWalkFrames[static_cast<std::size_t>((step_ + h) % 2)];
            } else {
                continue;  // gone off the right edge, or not yet come in
            }
            const double x = fineCell * column, y = 23.75 - fineCell * (h % 2);
            drawSprite(surface, sprite, std::nullopt, x, y, fineCell);
        }
    }

  private:
    ImageRef base_;
    int step_;
    bool leaving_;
};

}  // namespace

FrameList agentTrip(ImageRef image, bool leaving) {
    FrameList list{"agentTrip", {}};
    for (int s = 0; s < agentTripFrames; ++s)
        list.frames.push_back(Frame{std::make_shared<AgentTripImage>(image, s, leaving), agentTripSecs});
    return list;
}

// --- Work by activity ------------------------------------------------------------------------------------

FrameList startAnimation(Activity activity) {
    switch (activity) {
        case Activity::typing:
            return typingStart();
        case Activity::reading:
            return readingStart();
        case Activity::surfing:
            return surfingStart();
        case Activity::command:
            return commandStart();
    }
    return typingStart();
}

FrameList loopAnimation(Activity activity, Random& random) {
    switch (activity) {
        case Activity::typing:
            return typingLoop();
        case Activity::reading:
            return readingLoop(random);
        case Activity::surfing:
            return surfingLoop();
        case Activity::command:
            return commandLoop();
    }
    return typingLoop();
}

FrameList stopAnimation(Activity activity) {
    switch (activity) {
        case Activity::typing:
            return typingStop();
        case Activity::reading:
            return readingStop();
        case Activity::surfing:
            return surfingStop();
        case Activity::command:
            return commandStop();
    }
    return typingStop();
}

}  // namespace zibble
