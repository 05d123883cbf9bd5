#pragma once

#include "platform/contacts.h"
#include "platform/scheduler.h"

namespace zibble {

// Seams whose desktop bindings are not part of this build yet. Each answers as a desktop without that
// service would: the address book is not available, so the birthday is never found there. Replace each with
// its binding as it lands.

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
