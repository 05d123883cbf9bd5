#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "util/frame.h"
#include "util/image.h"

namespace zibble {

// The Zibble Bot's clips, loaded once from resources/frames: an index "frames.json" mapping each clip name
// to numbers ("frames", "fps", others ignored) and one PNG strip of square frames per clip, "<name>.png".
// Immutable after construction; copies share the pictures.
class ZibbleLibrary {
  public:
    // Every frame picture has this size in points, whatever its pixel size.
    static constexpr PointSize pointSize{28, 28};

    // Loads from the resources folder of this process (see foldersFromEnvironment).
    ZibbleLibrary();
    // Loads from resourcesFolder/frames. Never fails: a missing or invalid index logs
    // "no frames found in <frames folder>" to the Zibble log and leaves the library empty; a clip whose
    // description or picture is unusable is skipped without a word.
    explicit ZibbleLibrary(const std::filesystem::path& resourcesFolder);

    // Clip name to clip, in byte order of the names. A clip may be empty ("frames" 0).
    const std::map<std::string, FrameList>& clips() const { return clips_; }

    // The clip stored under name (its FrameList names it); an empty list with that name when missing.
    FrameList clip(const std::string& name) const;
    // The first picture of "rest"; a blank picture of pointSize when that clip is missing or empty.
    ImageRef restImage() const;
    // One frame, named "still": restImage shown for secs seconds.
    FrameList still(double secs) const;
    // The clip name + "_loop" repeated to last about `seconds`, named name + "_loop". Its length is taken as
    // its frame count at 24 frames a second; the repetitions are seconds / length rounded half away from
    // zero, at least 1 (and never so many that the list passes maxLoopFrames). Without that clip:
    // still(seconds).
    FrameList loop(const std::string& name, double seconds) const;

    // A loop never holds more frames than this (about 90 minutes at 24 frames a second).
    static constexpr std::size_t maxLoopFrames = std::size_t{1} << 17;

  private:
    std::map<std::string, FrameList> clips_;
    ImageRef blank_;
};

}  // namespace zibble
