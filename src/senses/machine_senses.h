#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "behaviour/app_delegate.h"
#include "platform/assertions.h"
#include "platform/contacts.h"
#include "platform/installer_activity.h"
#include "platform/power.h"
#include "platform/workspace.h"
#include "senses/media.h"
#include "util/folders.h"

namespace zibble {

// The services the Mornix guy's probes read. The references must outlive the probes.
struct MachineSensesSeams {
    // The power and audio claims of other processes; none where the desktop has no binding for them yet, and
    // then no video, call, music or dictation is ever seen.
    Assertions* assertions;
    Workspace& workspace;
    InstallerActivity& installers;
    Power& power;
    Contacts& contacts;
    // home (for ~/.mornix) and downloads.
    Folders folders;
    // Paths that mark the Mornix desktop app's executable.
    std::vector<std::string> mornixAppPathMarkers = defaultMornixAppPathMarkers();
};

// The probes of the machine and of the user's files, and the state updates they drive, for the Mornix guy's
// polls. Each probe takes a fresh reading; nothing is cached between polls.
class MachineSenses final : public MornixSenses {
  public:
    explicit MachineSenses(MachineSensesSeams seams);

    std::set<std::int64_t> videoAssertionIDs() override;
    bool assistantUsesMicrophone() override;
    void updateVideo(AppDelegate& mornix, const std::set<std::int64_t>& ids) override;
    void updateCall(AppDelegate& mornix) override;
    bool isDownloading() override;
    void updateMusic(AppDelegate& mornix) override;
    void checkBirthday(AppDelegate& mornix) override;
    std::optional<int> batteryPercent() override;

  private:
    bool otherAppUses(std::string_view resource);

    MachineSensesSeams seams_;
};

}  // namespace zibble
