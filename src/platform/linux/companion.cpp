#include "platform/linux/companion.h"

#include <cstdio>

namespace zibble {

// Replaced by the strip window's main loop.
int runCompanion() {
    std::fputs("zibblebot-touchbar: the strip window is not available in this build\n", stderr);
    return 1;
}

}  // namespace zibble
