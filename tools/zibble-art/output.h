#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "clip_art.h"

namespace zibble::art {

// The clip's frames side by side, left to right.
PixelBuffer stripOf(const ClipArt& clip);

// The index the clip library reads: {"name": {"frames": N, "fps": 24}, ...}, one clip a line, by name.
std::string indexJson(const std::vector<ClipArt>& clips);

// Writes frames.json and one "<name>.png" strip per clip into folder (created if missing). False, with *error
// set, when a file cannot be written.
bool writeFramesFolder(const std::filesystem::path& folder, const std::vector<ClipArt>& clips,
                       std::string* error);

// A contact sheet for looking at the art: one row per clip (wrapping after `perRow` frames), every frame
// scaled up by `scale` on a dark cell.
PixelBuffer previewSheet(const std::vector<ClipArt>& clips, int scale, int perRow);

}  // namespace zibble::art
