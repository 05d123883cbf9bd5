/*
 * Works out the user's birthday and announces the party on it. parseBirthday tries four date
 * patterns in a fixed order on one piece of text. findBirthday feeds it the birthday file, then
 * each birthday-mentioning line of the memory files, and falls back to the address card.
 * checkBirthday reruns that search at most hourly, stores the result on the AppDelegate, and
 * compares today with partyDay so that the party is announced once per calendar day.
 */
#include "senses/birthday.h"

#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <memory>
#include <vector>

#include "behaviour/app_delegate.h"
#include "figure/animations.h"
#include "hosting/log.h"
#include "senses/utf8_text.h"
#include "util/files.h"
#include "util/folder_listing.h"

namespace zibble {

namespace {

// Seconds between searches: a search runs only when more than an hour has passed since
// birthdayCheckedAt.
constexpr double birthdaySearchInterval = 3600.0;

// Position plus one is the month number: "mar" sits at index 2, so March is 3.
constexpr std::array<std::string_view, 12> monthNames{"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

// Words that mark a line of the memory files as being about the user's birthday.
constexpr std::array<std::string_view, 3> birthdayWords{"birthday", "born", "date of birth"};

enum class Group { number, monthName };

// One date form: which capture group holds the month and which the day, and how the month is written.
struct DateForm {
    const char* pattern;
    int monthGroup;  // 1 or 2
    Group monthKind;
};

// Tried in this order, and every pattern has exactly two capture groups. The month-name patterns
// capture only the three-letter stem, so "March" yields "mar". The slash form reads the month
// first: "3/14" is March 14, while "14/3" gives month 14 and so no date.
constexpr std::array<DateForm, 4> dateForms{{
    {R"(\b\d{4}-(\d{1,2})-(\d{1,2})\b)", 1, Group::number},
    {R"(\b(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*\.?\s+(\d{1,2}))", 1, Group::monthName},
    {R"(\b(\d{1,2})(?:st|nd|rd|th)?\s+(?:of\s+)?(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec))", 2,
     Group::monthName},
    {R"(\b(\d{1,2})/(\d{1,2})(?:/\d{2,4})?\b)", 1, Group::number},
}};

// The forms compiled once. A form that fails to compile never matches.
const std::vector<std::unique_ptr<RE2>>& dateRegexes() {
    // Built on first use as a function-local static, compiled case-insensitively without logging
    // errors; a broken pattern leaves ok() false, which parseBirthday checks.
    static const std::vector<std::unique_ptr<RE2>> regexes = [] {
        RE2::Options options;
        options.set_case_sensitive(false);
        options.set_log_errors(false);
        std::vector<std::unique_ptr<RE2>> compiled;
        for (const DateForm& form : dateForms)
            compiled.push_back(std::make_unique<RE2>(form.pattern, options));
        return compiled;
    }();
    return regexes;
}

std::string_view asView(re2::StringPiece piece) {
    return std::string_view(piece.data(), piece.size());
}

// The whole text must be digits that fit an int: "07" gives 7, while an empty text gives none.
std::optional<int> readNumber(std::string_view digits) {
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Lowercases first, so a capture such as "MAR" still finds index 2 and gives 3.
std::optional<int> readMonthName(std::string_view name) {
    const auto found = std::find(monthNames.begin(), monthNames.end(), lowered(name));
    if (found == monthNames.end()) return std::nullopt;
    return static_cast<int>(found - monthNames.begin()) + 1;
}

// A file's text when it is a readable regular UTF-8 file of at most 1 MiB.
std::optional<std::string> readText(const std::filesystem::path& path) {
    std::optional<std::string> text = readRegularFile(path, smallFileLimit);
    if (!text || !isValidUtf8(*text)) return std::nullopt;
    return text;
}

// A substring test on the lowered line, not a whole-word test.
bool mentionsBirthday(std::string_view line) {
    const std::string lower = lowered(line);
    return std::any_of(birthdayWords.begin(), birthdayWords.end(),
                       [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

// The main memory file, then every project's memory notes ending in ".md", in listing order.
std::vector<std::filesystem::path> memoryFiles(const std::filesystem::path& base) {
    // MORNIX.md comes first, so a date there wins over any project note.
    std::vector<std::filesystem::path> files{base / "MORNIX.md"};
    const std::filesystem::path projects = base / "projects";
    for (const std::string& project : namesInFolder(projects)) {
        const std::filesystem::path memory = projects / project / "memory";
        for (const std::string& name : namesInFolder(memory))
            if (name.ends_with(".md")) files.push_back(memory / name);
    }
    return files;
}

std::optional<MonthDay> birthdayInMemory(const std::filesystem::path& file) {
    const std::optional<std::string> text = readText(file);
    if (!text) return std::nullopt;
    std::string_view rest = *text;
    while (!rest.empty()) {
        // Without another newline, find returns npos, which min turns into the rest of the text,
        // so the last line needs no trailing newline.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        // Capped so that the final line, which ends at the text's end, empties rest and stops the
        // loop.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.empty() || !mentionsBirthday(line)) continue;
        // A mentioning line with no usable date does not stop the scan; the next mentioning line
        // is tried.
        if (std::optional<MonthDay> found = parseBirthday(line)) return found;
    }
    return std::nullopt;
}

}  // namespace

std::optional<MonthDay> parseBirthday(std::string_view text) {
    const auto& regexes = dateRegexes();
    for (std::size_t i = 0; i < dateForms.size(); ++i) {
        const RE2& regex = *regexes[i];
        re2::StringPiece first, second;
        // A form is skipped when its pattern failed to compile or does not occur anywhere in the
        // text.
        if (!regex.ok() ||
            !RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), regex, &first, &second))
            continue;
        const DateForm& form = dateForms[i];
        const std::string_view monthText = asView(form.monthGroup == 1 ? first : second);
        const std::string_view dayText = asView(form.monthGroup == 1 ? second : first);
        const std::optional<int> month =
            form.monthKind == Group::number ? readNumber(monthText) : readMonthName(monthText);
        const std::optional<int> day = readNumber(dayText);
        // Only the first matching form counts: an out-of-range value returns none at once instead
        // of trying later forms, so "13/45" gives none. "Feb 31" passes, because days are not
        // checked against the month.
        if (!month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
        return MonthDay{*month, *day};
    }
    return std::nullopt;
}

std::optional<FoundBirthday> findBirthday(const std::filesystem::path& home, Contacts& contacts) {
    const std::filesystem::path base = home / ".mornix";
    if (const std::optional<std::string> text = readText(base / "touchbar-birthday.txt")) {
        if (std::optional<MonthDay> found = parseBirthday(*text))
            return FoundBirthday{*found, std::string(birthdayFileSource)};
    }
    for (const std::filesystem::path& file : memoryFiles(base)) {
        if (std::optional<MonthDay> found = birthdayInMemory(file))
            return FoundBirthday{*found, std::string(memorySource)};
    }
    // The address card is consulted only when access has been granted, and it needs both a month
    // and a day.
    if (contacts.authorizationStatus() == ContactsAuthorization::authorized) {
        if (const std::optional<CardBirthday> card = contacts.meCardBirthday();
            card && card->month && card->day)
            return FoundBirthday{MonthDay{*card->month, *card->day}, std::string(contactsSource)};
    }
    return std::nullopt;
}

void checkBirthday(AppDelegate& mornix, const std::filesystem::path& home, Contacts& contacts) {
    const Instant now = mornix.clock().now();
    if (now - mornix.birthdayCheckedAt > birthdaySearchInterval) {
        mornix.birthdayCheckedAt = now;
        const std::optional<FoundBirthday> found = findBirthday(home, contacts);
        // A search that finds nothing clears a previously stored birthday.
        mornix.birthday = found ? std::optional<MonthDay>(found->birthday) : std::nullopt;
        writeMornixLog(found ? "birthday found in " + found->source : std::string("no birthday found"));
    }
    const LocalDateTime local = mornix.clock().local(now);
    const CalendarDay today{local.year, local.month, local.day};
    // partyDay remembers the day the party was last announced, so later polls on the same day do
    // nothing.
    if (mornix.isBirthdayToday() && mornix.partyDay != today) {
        mornix.partyDay = today;
        mornix.announce("birthday", birthdayParty());
    }
}

}  // namespace zibble
