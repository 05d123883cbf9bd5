#pragma once

namespace zibble {

// How long the user has left keyboard, pointer and touch alone.
class Idle {
  public:
    virtual ~Idle() = default;
    // Seconds since the last input event of any kind; 0 when that cannot be known.
    virtual double secondsSinceLastInput() = 0;
};

}  // namespace zibble
