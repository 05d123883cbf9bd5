#pragma once

// Building blocks shared by the animation library's source files.

#include <initializer_list>
#include <string>

#include "figure/pose.h"
#include "platform/random.h"
#include "util/frame.h"

namespace zibble::anim {

// Images of the fixed animations. Equal descriptions share one image object, so a picture that recurs within
// or across fixed animations is drawn, dressed and cached once. Never use these for built animations, whose
// images are their caller's.
ImageRef fixedPoseImage(const Pose& pose);
ImageRef fixedGridImage(const Grid& grid);
// As fixedGridImage, for the lying figure, whose head a look cannot find by colour: the image is registered
// with that head.
ImageRef fixedGridImageWithHead(const Grid& grid);

// One frame of a fixed animation, written as in the library's tables.
struct PoseStep {
    Pose pose;
    double secs;
};
struct GridStep {
    Grid grid;
    double secs;
    bool withHead = false;  // the lying figure's head is registered with the image
};

FrameList fixedPoseFrames(std::string name, std::initializer_list<PoseStep> steps);
FrameList fixedGridFrames(std::string name, std::initializer_list<GridStep> steps);

// A real drawn uniformly from the closed range lo…hi: both ends can come up, and lo = hi gives exactly lo.
double uniformClosed(Random& random, double lo, double hi);

// A fair coin: true half of the time.
bool coinFlip(Random& random);

}  // namespace zibble::anim
