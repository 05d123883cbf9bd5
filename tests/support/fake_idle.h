#pragma once

#include "platform/idle.h"

namespace zibble {

// Idle time that a test sets.
class FakeIdle : public Idle {
  public:
    double secondsSinceLastInput() override { return seconds; }
    double seconds = 0;
};

}  // namespace zibble
