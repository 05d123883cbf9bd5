#pragma once

#include "platform/accessibility.h"
#include "platform/contacts.h"
#include "platform/scheduler.h"
#include "platform/workspace.h"

namespace zibble {

// Seams whose desktop bindings are not part of this build yet. Each answers as a desktop without that
// service would: no other applications are seen, the accessibility tree is out of reach, the address book is
// not available. The characters carry on as their rules say for a missing service (a tap then only
// animates). Replace each with its binding as it lands.

class UnboundWorkspace final : public Workspace {
  public:
    std::optional<AppId> frontmostAppId() override { return std::nullopt; }
    std::vector<ProcessId> runningApplications(const AppId&) override { return {}; }
    void hide(ProcessId) override {}
    void unhide(ProcessId) override {}
    std::optional<std::string> applicationName(ProcessId) override { return std::nullopt; }
    std::optional<std::string> applicationLocation(const AppId&) override { return std::nullopt; }
    void open(const std::string&) override {}
};

class UnboundAccessibility final : public Accessibility {
  public:
    bool trusted(AccessPrompt) override { return false; }
    AXElement applicationElement(ProcessId) override { return nullptr; }
    std::optional<AXValue> attribute(const AXElement&, std::string_view) override { return std::nullopt; }
    void setAttribute(const AXElement&, std::string_view, bool) override {}
    int performAction(const AXElement&, std::string_view) override { return -1; }
};

class UnboundContacts final : public Contacts {
  public:
    explicit UnboundContacts(Scheduler& mainQueue) : mainQueue_(mainQueue) {}
    ContactsAuthorization authorizationStatus() override { return ContactsAuthorization::restricted; }
    void requestAccess(std::function<void(bool)> completion) override {
        mainQueue_.post([completion = std::move(completion)] {
            if (completion) completion(false);
        });
    }
    std::optional<CardBirthday> meCardBirthday() override { return std::nullopt; }

  private:
    Scheduler& mainQueue_;
};

}  // namespace zibble
