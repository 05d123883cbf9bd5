#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/assertions.h"

namespace zibble {

// Assertions and executable paths that a test sets; a pid without a path reads as none.
class FakeAssertions : public Assertions {
  public:
    AssertionSnapshot snapshot() override {
        ++snapshots;
        return current;
    }
    std::optional<std::string> executablePath(ProcessId pid) override {
        const auto found = paths.find(pid);
        if (found == paths.end()) return std::nullopt;
        return found->second;
    }

    AssertionSnapshot current;
    std::map<ProcessId, std::string> paths;
    int snapshots = 0;
};

}  // namespace zibble
