#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "figure/pose.h"
#include "platform/contacts.h"

namespace zibble {

class AppDelegate;

// Where a birthday was found.
inline constexpr std::string_view birthdayFileSource = "touchbar-birthday.txt";
inline constexpr std::string_view memorySource = "Mornix memory";
inline constexpr std::string_view contactsSource = "Contacts";

// The first date in text, by the first of these forms (any case) that occurs anywhere in it: 1990-03-14;
// March 14 or Mar. 14; 14th of March or 14 Mar; 3/14 or 3/14/1990 (month first). The first form found
// decides, even when its month (1 to 12) or day (1 to 31) is out of range: then the result is none. Days are
// not checked against their month.
std::optional<MonthDay> parseBirthday(std::string_view text);

struct FoundBirthday {
    MonthDay birthday;
    std::string source;  // one of the source labels above

    friend bool operator==(const FoundBirthday&, const FoundBirthday&) = default;
};

// The user's birthday from, in this order: ~/.mornix/touchbar-birthday.txt (its first date); the assistant's
// memory files ~/.mornix/MORNIX.md and ~/.mornix/projects/<project>/memory/<name>.md (the first line
// mentioning a birthday, "born" or a date of birth that holds a date); the user's own address card. Only
// regular UTF-8 files of at most 1 MiB are read; anything unreadable is passed over.
std::optional<FoundBirthday> findBirthday(const std::filesystem::path& home, Contacts& contacts);

// The birthday poll: searches again when the last search is more than an hour old (logging what it found),
// and on the birthday queues the party once per calendar day.
void checkBirthday(AppDelegate& mornix, const std::filesystem::path& home, Contacts& contacts);

}  // namespace zibble
