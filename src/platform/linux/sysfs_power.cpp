/*
 * Lists the machine's batteries by reading kernel power-supply attribute files under a root
 * folder. powerSources() sorts the folder names so the order is stable, keeps entries whose type
 * is Battery and whose scope is not Device, and asks capacities() for each. capacities() tries the
 * energy pair, then the charge pair, then a percentage, reading each attribute through
 * readInteger(), which relies on readAttribute() to trim the line.
 */
#include "platform/linux/sysfs_power.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "util/files.h"
#include "util/folder_listing.h"

namespace zibble {

namespace {

// Attribute files hold one short line; anything longer is not an attribute.
constexpr std::size_t attributeLimit = 4096;

std::optional<std::string> readAttribute(const std::filesystem::path& supply, const char* name) {
    std::optional<std::string> text = readRegularFile(supply / name, attributeLimit);
    if (!text) return std::nullopt;
    // Trailing newlines and spaces are trimmed, so "Battery\n" compares equal to "Battery".
    while (!text->empty() && (text->back() == '\n' || text->back() == ' '))
        text->pop_back();
    return text;
}

std::optional<std::int64_t> readInteger(const std::filesystem::path& supply, const char* name) {
    const std::optional<std::string> text = readAttribute(supply, name);
    if (!text || text->empty()) return std::nullopt;
    std::int64_t value = 0;
    const char* end = text->data() + text->size();
    // The whole trimmed text must be an integer: "4200000" parses, while "42 mAh" or an empty file
    // gives none.
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

PowerSource capacities(const std::filesystem::path& supply) {
    const std::pair<const char*, const char*> pairs[] = {{"energy_now", "energy_full"},
                                                         {"charge_now", "charge_full"}};
    for (const auto& [current, full] : pairs) {
        // A pair counts only when both values read; a lone energy_now falls through to the charge
        // pair.
        PowerSource source{readInteger(supply, current), readInteger(supply, full)};
        if (source.currentCapacity && source.maxCapacity) return source;
    }
    if (std::optional<std::int64_t> percent = readInteger(supply, "capacity"))
        return PowerSource{percent, 100};
    return PowerSource{};
}

}  // namespace

SysfsPower::SysfsPower(std::filesystem::path root) : root_(std::move(root)) {}

std::vector<PowerSource> SysfsPower::powerSources() {
    std::vector<std::string> names = namesInFolder(root_);
    std::sort(names.begin(), names.end());
    std::vector<PowerSource> sources;
    for (const std::string& name : names) {
        const std::filesystem::path supply = root_ / name;
        // A missing type file reads as none, which never equals "Battery", so such entries are
        // skipped; a missing scope is not "Device", so those batteries are kept.
        if (readAttribute(supply, "type") != "Battery") continue;
        if (readAttribute(supply, "scope") == "Device") continue;
        sources.push_back(capacities(supply));
    }
    return sources;
}

}  // namespace zibble
