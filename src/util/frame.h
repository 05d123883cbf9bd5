#pragma once

#include <string>
#include <vector>

#include "util/image.h"

namespace zibble {

// A picture and the seconds it stays on screen.
struct Frame {
    ImageRef image;
    double secs = 0;
};

// Whether a playing list may be cut short by a change of state.
enum class Interruptible { no, yes };

// A named, ordered list of frames: a Zibble Bot clip or a Mornix guy animation. May be empty. The name is
// what logs, tests and the simulator print; a joined list names its parts with "+".
struct FrameList {
    std::string name;
    std::vector<Frame> frames;

    bool empty() const { return frames.empty(); }
    std::size_t size() const { return frames.size(); }
    // Sum of the frames' seconds.
    double totalSeconds() const {
        double total = 0;
        for (const Frame& f : frames)
            total += f.secs;
        return total;
    }
};

}  // namespace zibble
