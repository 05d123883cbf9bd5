#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "sim/script.h"
#include "sim/sim_options.h"

namespace zibble::sim {

// Runs both characters (or the Zibble Bot alone) on a virtual clock through the script and prints the
// timeline to out; problems go to err as "SCRIPT:LINE: message" or "zibblebot-sim: message". home must exist.
// Sets the process's settings and logs; call once per process. Returns the exit status: 0 when the run
// reached the script's end, 1 when it could not go on.
int runSimulation(const SimOptions& options, const ParsedScript& script, const std::filesystem::path& home,
                  const std::string& scriptName, std::FILE* out, std::FILE* err);

}  // namespace zibble::sim
