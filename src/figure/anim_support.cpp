/*
 * Keeps one image object per distinct pose or grid in function-local static tables, so fixed
 * animations that use the same picture share it. It also adds two helpers for random draws. shared
 * renders only on a miss, and the frame builders pass each step through these tables in order.
 */
#include "figure/anim_support.h"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

#include "figure/look.h"
#include "figure/render.h"

namespace zibble::anim {

namespace {

// Later calls with an equal key return the same stored object without calling make.
template <typename Key, typename Make>
ImageRef shared(std::unordered_map<Key, ImageRef>& images, const Key& key, Make make) {
    auto found = images.find(key);
    if (found != images.end()) return found->second;
    ImageRef image = make();
    images.emplace(key, image);
    return image;
}

}  // namespace

// The fixed library holds about two hundred distinct pictures; these tables keep one image object for each.
ImageRef fixedPoseImage(const Pose& pose) {
    // The table lasts for the whole program and is never trimmed.
    static std::unordered_map<Pose, ImageRef> images;
    return shared(images, pose, [&] { return poseImage(pose); });
}

ImageRef fixedGridImage(const Grid& grid) {
    static std::unordered_map<Grid, ImageRef> images;
    return shared(images, grid, [&] { return gridImage(grid); });
}

ImageRef fixedGridImageWithHead(const Grid& grid) {
    static std::unordered_map<Grid, ImageRef> images;
    // Only the image of the built frame is kept; the step's own duration is used instead.
    return shared(images, grid, [&] { return gridFrameWithHead(grid, 0).image; });
}

FrameList fixedPoseFrames(std::string name, std::initializer_list<PoseStep> steps) {
    FrameList list{std::move(name), {}};
    list.frames.reserve(steps.size());
    for (const PoseStep& step : steps)
        list.frames.push_back(Frame{fixedPoseImage(step.pose), step.secs});
    return list;
}

FrameList fixedGridFrames(std::string name, std::initializer_list<GridStep> steps) {
    FrameList list{std::move(name), {}};
    list.frames.reserve(steps.size());
    for (const GridStep& step : steps) {
        // The flag selects the table, so one grid can have two cached images, with and without the
        // head.
        ImageRef image = step.withHead ? fixedGridImageWithHead(step.grid) : fixedGridImage(step.grid);
        list.frames.push_back(Frame{std::move(image), step.secs});
    }
    return list;
}

double uniformClosed(Random& random, double lo, double hi) {
    // An empty or reversed range, or a NaN bound, returns lo; for example, 4 to 4 gives 4.
    if (!(hi > lo)) return lo;
    // The source draws from [lo, hi); widening by one step makes hi itself a possible result.
    const double drawn = random.uniformReal(lo, std::nextafter(hi, std::numeric_limits<double>::infinity()));
    // Clamping keeps rounding from pushing a draw outside the closed range.
    return std::fmin(std::fmax(drawn, lo), hi);
}

bool coinFlip(Random& random) {
    // With a fair source, each of the two results has an equal chance.
    return random.uniformInt(0, 1) == 0;
}

}  // namespace zibble::anim
