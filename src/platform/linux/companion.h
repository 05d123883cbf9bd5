#pragma once

namespace zibble {

// Normal mode: opens the display, hosts both characters in the strip window and runs the main loop.
// Returns the process's exit status (non-zero with a message on stderr when there is no display).
int runCompanion();

}  // namespace zibble
