#pragma once

namespace zibble {

// Whether software is being installed on the machine right now (a package manager at work).
class InstallerActivity {
  public:
    virtual ~InstallerActivity() = default;
    // True while an installer runs; false when none runs or that cannot be told.
    virtual bool installerRunning() = 0;
};

}  // namespace zibble
