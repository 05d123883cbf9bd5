#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/workspace.h"

namespace zibble {

// Running applications, the frontmost one and installed locations that a test sets up; every hide, unhide
// and open is recorded, and each changes the app's state the way a desktop would.
class FakeWorkspace : public Workspace {
  public:
    struct App {
        AppId id;
        ProcessId pid = 0;
        std::optional<std::string> name;
        bool hidden = false;
    };

    // Starts an instance of app (later instances come after earlier ones).
    void run(const AppId& id, ProcessId pid, std::optional<std::string> name = std::nullopt) {
        apps.push_back({id, pid, std::move(name), false});
    }
    void quit(ProcessId pid) {
        std::erase_if(apps, [pid](const App& app) { return app.pid == pid; });
    }
    App* app(ProcessId pid) {
        for (auto& candidate : apps)
            if (candidate.pid == pid) return &candidate;
        return nullptr;
    }

    std::optional<AppId> frontmostAppId() override { return frontmost; }
    std::vector<ProcessId> runningApplications(const AppId& id) override {
        std::vector<ProcessId> pids;
        for (const auto& candidate : apps)
            if (candidate.id == id) pids.push_back(candidate.pid);
        return pids;
    }
    // Hiding the frontmost app leaves no app frontmost.
    void hide(ProcessId pid) override {
        hideCalls.push_back(pid);
        if (App* target = app(pid)) {
            target->hidden = true;
            if (frontmost == target->id) frontmost.reset();
        }
    }
    void unhide(ProcessId pid) override {
        unhideCalls.push_back(pid);
        if (App* target = app(pid)) target->hidden = false;
    }
    std::optional<std::string> applicationName(ProcessId pid) override {
        const App* target = app(pid);
        return target ? target->name : std::nullopt;
    }
    std::optional<std::string> applicationLocation(const AppId& id) override {
        const auto found = installed.find(id);
        if (found == installed.end()) return std::nullopt;
        return found->second;
    }
    // Opening an installed location launches its app when none runs (with pid nextPid), unhides it and makes
    // it frontmost; an unknown location is only recorded.
    void open(const std::string& location) override {
        openCalls.push_back(location);
        for (const auto& [id, where] : installed) {
            if (where != location) continue;
            if (runningApplications(id).empty()) run(id, nextPid++);
            for (auto& candidate : apps)
                if (candidate.id == id) candidate.hidden = false;
            frontmost = id;
        }
    }

    std::vector<App> apps;
    std::optional<AppId> frontmost;
    std::map<AppId, std::string> installed;  // app id -> location
    ProcessId nextPid = 5000;
    std::vector<ProcessId> hideCalls;
    std::vector<ProcessId> unhideCalls;
    std::vector<std::string> openCalls;
};

}  // namespace zibble
