/*
 * Owns the concrete machine probes behind a pointer: the kernel power reader and the process-table
 * installer check, and the senses that borrow them, with no assertions source and the app path
 * markers read from the settings file once, at construction.
 */
#include "platform/linux/machine_probes.h"

#include "platform/linux/mornix_app_markers.h"
#include "platform/linux/proc_installer.h"
#include "platform/linux/sysfs_power.h"
#include "senses/machine_senses.h"

namespace zibble {

struct MachineProbes::Parts {
    SysfsPower power;
    ProcInstallerActivity installers;
    MachineSenses senses;

    // Members are built in declaration order, so power and installers exist before senses takes
    // references to them.
    Parts(Workspace& workspace, Contacts& contacts, const Folders& folders,
          const std::filesystem::path& settingsFile)
        : senses(MachineSensesSeams{/*assertions=*/nullptr, workspace, installers, power, contacts, folders,
                                    readMornixAppPathMarkers(settingsFile)}) {}
};

MachineProbes::MachineProbes(Workspace& workspace, Contacts& contacts, const Folders& folders,
                             const std::filesystem::path& settingsFile)
    : parts_(std::make_unique<Parts>(workspace, contacts, folders, settingsFile)) {}

MachineProbes::~MachineProbes() = default;

MornixSenses& MachineProbes::senses() {
    return parts_->senses;
}

}  // namespace zibble
