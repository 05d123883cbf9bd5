#pragma once

#include <filesystem>
#include <memory>

#include "platform/contacts.h"
#include "platform/workspace.h"
#include "util/folders.h"

namespace zibble {

class MornixSenses;

// The Mornix guy's probes on this desktop, with the bindings they read: batteries from the kernel, package
// managers from the process table, the downloads folder and ~/.mornix from folders, the Mornix desktop app's
// path markers from the settings file. Power and audio claims have no binding yet: until they have, no
// video, call, music or dictation is seen.
class MachineProbes {
  public:
    MachineProbes(Workspace& workspace, Contacts& contacts, const Folders& folders,
                  const std::filesystem::path& settingsFile);
    ~MachineProbes();
    MachineProbes(const MachineProbes&) = delete;
    MachineProbes& operator=(const MachineProbes&) = delete;

    MornixSenses& senses();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace zibble
