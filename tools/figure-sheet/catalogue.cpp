/*
 * Builds the ordered list of sheet rows and turns each row name into a FrameList. rowNames walks
 * the library's fixed animation names and splices in the rest image, the laptop images and the
 * built animations at set anchor names. animationRow asks the fixed library first and falls back
 * to builtRow. allRows feeds every name from rowNames through animationRow with one shared Random,
 * so each built row's random draws depend on the rows built before it as well as on the seed.
 */
#include "catalogue.h"

#include <optional>

#include "figure/animations.h"
#include "figure/scenes.h"

namespace zibble::sheet {

namespace {

// Wraps one image as a one-frame list whose second Frame value is 0, where imageList uses 1/12.
FrameList single(std::string name, ImageRef image) {
    return FrameList{std::move(name), {Frame{std::move(image), 0}}};
}

// One frame per image, in order, each with 1/12 (about 0.083) as its second value; an empty vector
// gives an empty list.
FrameList imageList(std::string name, const std::vector<ImageRef>& images) {
    FrameList list{std::move(name), {}};
    for (const ImageRef& image : images)
        list.frames.push_back(Frame{image, 1.0 / 12.0});
    return list;
}

// Returns none for any name not listed here, including every fixed animation name, which
// animationRow has already looked up before calling this.
std::optional<FrameList> builtRow(std::string_view name, Random& random) {
    if (name == "restImage") return single("restImage", restImage());
    if (name == "laptopImages") return imageList("laptopImages", laptopImages());
    if (name == "readingLoop") return readingLoop(random);
    if (name == "nightIdle") return nightIdle(random);
    // Both flourish rows come from the same builder and differ only in the boolean.
    if (name == "idleFlourish") return idleFlourish(false, random);
    if (name == "idleFlourishNight") return idleFlourish(true, random);
    // Both trips start from the rest image and differ only in the boolean.
    if (name == "agentTrip") return agentTrip(restImage(), true);
    if (name == "agentTripBack") return agentTrip(restImage(), false);
    if (name == "watchLoop") return watchLoop(2, 6, random);
    if (name == "boomLoop") return boomLoop(random);
    return std::nullopt;
}

// Inserted right after "typingStop", in this order.
constexpr std::string_view builtAfterTyping[] = {"readingLoop",       "nightIdle", "idleFlourish",
                                                 "idleFlourishNight", "agentTrip", "agentTripBack"};
// Inserted right after "bedStop".
constexpr std::string_view builtAfterScenes[] = {"watchLoop", "boomLoop"};

}  // namespace

std::vector<std::string> rowNames() {
    // The fixed lists in library order, with the rest image before the poses, the laptop images before the
    // typing family, and the built animations after the fixed ones of their part.
    std::vector<std::string> names;
    // If an anchor name is missing from the fixed list, the names tied to it never appear; if it
    // occurs twice, they appear twice.
    for (std::string_view fixed : fixedAnimationNames()) {
        if (fixed == "blink") names.emplace_back("restImage");
        if (fixed == "typingStart") names.emplace_back("laptopImages");
        names.emplace_back(fixed);
        if (fixed == "typingStop")
            names.insert(names.end(), std::begin(builtAfterTyping), std::end(builtAfterTyping));
        if (fixed == "bedStop")
            names.insert(names.end(), std::begin(builtAfterScenes), std::end(builtAfterScenes));
    }
    return names;
}

std::optional<SheetRow> animationRow(std::string_view name, Random& random) {
    // A fixed animation wins over a built one of the same name, and its list is copied into the
    // row.
    if (const FrameList* fixed = fixedAnimationNamed(name)) return SheetRow{std::string(name), *fixed};
    if (std::optional<FrameList> built = builtRow(name, random)) return SheetRow{std::string(name), *built};
    return std::nullopt;
}

std::vector<SheetRow> allRows(Random& random) {
    std::vector<SheetRow> rows;
    for (const std::string& name : rowNames())
        if (std::optional<SheetRow> row = animationRow(name, random)) rows.push_back(std::move(*row));
    return rows;
}

}  // namespace zibble::sheet
