#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/contacts.h"

namespace zibble {

// An address book that a test controls. requestAccess only records the request; answer() plays the user's
// reply, as the main queue would deliver it later.
class FakeContacts : public Contacts {
  public:
    ContactsAuthorization authorizationStatus() override { return status; }
    void requestAccess(std::function<void(bool granted)> completion) override {
        ++requests;
        pending_.push_back(std::move(completion));
    }
    std::optional<CardBirthday> meCardBirthday() override {
        if (status != ContactsAuthorization::authorized) return std::nullopt;
        return birthday;
    }

    // Answers every waiting request and sets the status to match.
    void answer(bool granted) {
        status = granted ? ContactsAuthorization::authorized : ContactsAuthorization::denied;
        auto waiting = std::move(pending_);
        pending_.clear();
        for (auto& completion : waiting)
            completion(granted);
    }
    std::size_t pendingRequests() const { return pending_.size(); }

    ContactsAuthorization status = ContactsAuthorization::notDetermined;
    std::optional<CardBirthday> birthday;  // the me card's birthday; none: no card or no birthday
    int requests = 0;

  private:
    std::vector<std::function<void(bool)>> pending_;
};

}  // namespace zibble
