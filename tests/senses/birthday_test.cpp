/*
 * Tests how a month and day are parsed from free text and looked up in the touchbar-birthday.txt
 * file, the Mornix memory files and the address book's me card, with the file ahead of memory. It
 * also drives checkBirthday on the fixture's virtual clock, checking that the search repeats only
 * after more than an hour and that the birthday party announcement is queued at most once per
 * calendar day.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "behaviour/mornix_fixture.h"
#include "senses/birthday.h"

namespace zibble {
namespace {

struct ParseCase {
    const char* text;
    std::optional<MonthDay> expected;
};

TEST(ParseBirthday, TheFirstFormFoundDecides) {
    // The first form with any match settles the result even when that match is invalid, so
    // 14/3/1990 gives month 14 and is refused without trying later forms. The month must lie in 1
    // to 12, but the day is not checked against the calendar, so February 31 passes.
    const std::vector<ParseCase> cases = {
        {"born 1990-03-14, moved 2001-07-01", MonthDay{3, 14}},
        {"March 1st, but officially 1990-03-14", MonthDay{3, 14}},  // an ISO date wins over a named one
        {"My birthday is 14th of March", MonthDay{3, 14}},
        {"Birthday: Mar. 14", MonthDay{3, 14}},
        {"BIRTHDAY: MARCH 14", MonthDay{3, 14}},
        {"on 2 sept", MonthDay{9, 2}},
        {"the 22nd December", MonthDay{12, 22}},
        {"3/14/1990", MonthDay{3, 14}},
        {"3/14", MonthDay{3, 14}},
        {"14/3/1990", std::nullopt},                // month 14, and no later form is tried
        {"14/3/1990, or 3/14/1990", std::nullopt},  // only a form's first match is read
        {"2001-02-31", MonthDay{2, 31}},            // no calendar check
        {"2001-13-01", std::nullopt},
        {"2001-00-10", std::nullopt},
        {"1990-3-0", std::nullopt},
        {"12345-03-14", std::nullopt},  // no word boundary before the year
        {"no date here", std::nullopt},
        {"", std::nullopt},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(parseBirthday(c.text), c.expected) << '"' << c.text << '"';
}

// Birthday lookups in a fake home folder (the fixture's), with the fixture's address book.
class BirthdayTest : public MornixTest {
  protected:
    // Each call searches afresh, so tests can change files between calls.
    std::optional<FoundBirthday> find() { return findBirthday(home, contacts); }
    static FoundBirthday found(int month, int day, std::string_view source) {
        return {MonthDay{month, day}, std::string(source)};
    }
};

TEST_F(BirthdayTest, TheBirthdayFileComesFirst) {
    writeHomeFile(".mornix/touchbar-birthday.txt", "I was born\non 1990-03-14 and 2000-01-01\n");
    writeHomeFile(".mornix/MORNIX.md", "birthday: 1 May\n");
    EXPECT_EQ(find(), found(3, 14, "touchbar-birthday.txt"));
}

TEST_F(BirthdayTest, AnInvalidDateInTheFileGoesOnToTheMemoryFiles) {
    writeHomeFile(".mornix/touchbar-birthday.txt", "2001-13-01");
    writeHomeFile(".mornix/MORNIX.md",
                  "# About the user\n\nLikes tea. Met on 2020-05-05.\nUser's BIRTHDAY: 1 May\n");
    // Only lines with a key word such as birthday count in memory, so the earlier dated line about
    // meeting on 2020-05-05 is skipped.
    EXPECT_EQ(find(), found(5, 1, "Mornix memory")) << "a dated line without a key word is passed over";
}

TEST_F(BirthdayTest, ProjectMemoryNotesAreReadWhenTheMainFileHoldsNone) {
    writeHomeFile(".mornix/MORNIX.md", "nothing here\n");
    writeHomeFile(".mornix/projects/site/memory/notes.MD", "birthday 1990-01-02\n");
    writeHomeFile(".mornix/projects/site/memory/people.md.bak", "birthday 1990-01-03\n");
    writeHomeFile(".mornix/projects/site/notes.md", "birthday 1990-01-04\n");
    EXPECT_EQ(find(), std::nullopt) << "only <project>/memory/*.md, suffix case-sensitive";

    writeHomeFile(".mornix/projects/site/memory/user.md", "Date of Birth - 7/4\n");
    EXPECT_EQ(find(), found(7, 4, "Mornix memory"));
}

// Each candidate fails for one reason: a folder where the birthday file goes, a main memory file
// pushed past 1 MiB by its padding, Latin-1 bytes that are not UTF-8, and a FIFO.
TEST_F(BirthdayTest, OnlyReadableRegularUtf8FilesOfAtMostOneMebibyteAreRead) {
    std::filesystem::create_directories(home / ".mornix/touchbar-birthday.txt");  // a folder, not a file
    writeHomeFile(".mornix/MORNIX.md", "birthday 1990-01-02\n" + std::string(1u << 20, 'x'));
    writeHomeFile(".mornix/projects/a/memory/latin1.md", "born 1990-01-03 in K\xf6ln\n");
    ASSERT_EQ(::mkfifo((home / ".mornix/projects/a/memory/pipe.md").c_str(), 0600), 0);
    EXPECT_EQ(find(), std::nullopt);

    writeHomeFile(".mornix/projects/a/memory/utf8.md", "born 1990-01-04 in K\xc3\xb6ln\n");
    EXPECT_EQ(find(), found(1, 4, "Mornix memory"));
}

TEST_F(BirthdayTest, TheAddressCardCountsOnlyWithAccessAndBothParts) {
    contacts.birthday = CardBirthday{13, 40};
    // Denied access hides the card; once access is granted, a card with a month but no day still
    // counts as none.
    contacts.status = ContactsAuthorization::denied;
    EXPECT_EQ(find(), std::nullopt);
    contacts.status = ContactsAuthorization::authorized;
    EXPECT_EQ(find(), found(13, 40, "Contacts")) << "taken as the card has it";
    contacts.birthday = CardBirthday{3, std::nullopt};
    EXPECT_EQ(find(), std::nullopt);
    contacts.birthday.reset();
    EXPECT_EQ(find(), std::nullopt) << "no me card";
}

// The fixture's day is 2026-03-10.
TEST_F(BirthdayTest, TheSearchRunsHourlyAndThePartyIsQueuedOncePerDay) {
    // The first check searches at once and logs when it finds nothing.
    checkBirthday(*mornix, home, contacts);
    EXPECT_EQ(mornix->birthday, std::nullopt);
    EXPECT_EQ(logLines, (std::vector<std::string>{"no birthday found"}));

    writeHomeFile(".mornix/touchbar-birthday.txt", "March 10");
    // Exactly 3600 seconds after the last search is not enough, while 3601.5 is, so the interval
    // must strictly exceed an hour.
    advanceTo(3600);
    checkBirthday(*mornix, home, contacts);
    EXPECT_EQ(mornix->birthday, std::nullopt) << "an hour is not more than an hour";
    EXPECT_EQ(logLines.size(), 1u);

    advanceTo(3601.5);
    checkBirthday(*mornix, home, contacts);
    EXPECT_EQ(mornix->birthday, (MonthDay{3, 10}));
    EXPECT_EQ(logLines.back(), "birthday found in touchbar-birthday.txt");
    ASSERT_EQ(mornix->announcements.size(), 1u);
    EXPECT_EQ(mornix->announcements.front().name, "birthday");
    EXPECT_EQ(mornix->announcements.front().frames.name, "birthdayParty");
    // partyDay records the day the party was queued, which is what keeps the check at 5000 seconds
    // from queueing it again.
    EXPECT_EQ(mornix->partyDay, (CalendarDay{2026, 3, 10}));

    mornix->announcements.clear();  // as if it had played
    advanceTo(5000);
    checkBirthday(*mornix, home, contacts);
    EXPECT_TRUE(mornix->announcements.empty()) << "once a day";

    advanceTo(12 * 3600 + 1);  // the first moment of March 11
    checkBirthday(*mornix, home, contacts);
    EXPECT_TRUE(mornix->announcements.empty()) << "not the birthday any more";
    EXPECT_EQ(mornix->birthday, (MonthDay{3, 10})) << "kept until the next search";
}

TEST_F(BirthdayTest, ARestartOnTheBirthdayQueuesThePartyAgain) {
    writeHomeFile(".mornix/touchbar-birthday.txt", "10 March");
    checkBirthday(*mornix, home, contacts);
    ASSERT_EQ(mornix->announcements.size(), 1u);

    advanceTo(3 * 3600);
    // A freshly built Mornix has no partyDay, so the check three hours in queues the party again
    // although one was queued earlier that day.
    build();  // the party day is not kept
    checkBirthday(*mornix, home, contacts);
    ASSERT_EQ(mornix->announcements.size(), 1u);
    EXPECT_EQ(mornix->announcements.front().name, "birthday");
}

TEST_F(BirthdayTest, ARemovedBirthdayIsForgottenAtTheNextSearch) {
    writeHomeFile(".mornix/touchbar-birthday.txt", "1990-03-10");
    checkBirthday(*mornix, home, contacts);
    ASSERT_TRUE(mornix->birthday);
    std::filesystem::remove(home / ".mornix/touchbar-birthday.txt");
    // Past the hour the search runs again and clears the stored birthday rather than keeping the
    // old one.
    advanceTo(3600.5);
    checkBirthday(*mornix, home, contacts);
    EXPECT_EQ(mornix->birthday, std::nullopt);
    EXPECT_EQ(logLines.back(), "no birthday found");
}

}  // namespace
}  // namespace zibble
