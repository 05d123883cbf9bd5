#pragma once

#include <functional>
#include <optional>

namespace zibble {

enum class ContactsAuthorization { notDetermined, restricted, denied, authorized };

// A birthday as the user's own card holds it: either part may be missing.
struct CardBirthday {
    std::optional<int> month;  // 1…12 when present (not range-checked)
    std::optional<int> day;    // 1…31 when present (not range-checked)

    friend bool operator==(const CardBirthday&, const CardBirthday&) = default;
};

// The user's address book, as far as the user's own card goes.
class Contacts {
  public:
    virtual ~Contacts() = default;
    // Whether the program may read the address book; notDetermined until the user has been asked.
    virtual ContactsAuthorization authorizationStatus() = 0;
    // Asks the user for access; completion runs once, later, on the main queue, with the answer (false also
    // when the question could not be asked). Never calls completion inside this call.
    virtual void requestAccess(std::function<void(bool granted)> completion) = 0;
    // The birthday on the user's own card; none without access, without such a card or without a birthday.
    virtual std::optional<CardBirthday> meCardBirthday() = 0;
};

}  // namespace zibble
