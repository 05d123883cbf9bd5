#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "figure/pose.h"
#include "util/frame.h"
#include "util/surface.h"

// Turns the figure's descriptions into pictures of the canvas. Images keep their description and draw it
// whenever they are drawn, so holding thousands of them costs little.

namespace zibble {

// An image of the canvas drawn from a pose.
class PoseImage final : public Image {
  public:
    explicit PoseImage(const Pose& pose) : Image(canvasSize), pose_(pose) {}
    const Pose& pose() const { return pose_; }
    void draw(Surface& surface) const override;

  private:
    Pose pose_;
};

// An image of the canvas drawn from a character grid.
class GridImage final : public Image {
  public:
    explicit GridImage(const Grid& grid) : Image(canvasSize), grid_(grid) {}
    const Grid& grid() const { return grid_; }
    void draw(Surface& surface) const override;

  private:
    Grid grid_;
};

ImageRef poseImage(const Pose& pose);
Frame poseFrame(const Pose& pose, double secs);

ImageRef gridImage(const Grid& grid);
Frame gridFrame(const Grid& grid, double secs);
// As gridFrame, and registers the image with the lying figure's head (see look.h) so that a look can dress
// a picture whose head cannot be found by its colour.
Frame gridFrameWithHead(const Grid& grid, double secs);

// Draws a pose onto a surface whose canvas is the figure's canvas.
void drawPose(Surface& surface, const Pose& pose);
// Draws a grid: every letter with a palette colour fills its 1.25-point cell; "E" stays see-through.
// Switches antialiasing off.
void drawGrid(Surface& surface, const Grid& grid);

// Draws rows of letters: cell (c, r) fills (x + c·cell, y + r·cell, cell, cell) in the tint when the letter
// is "X" and a tint is given, else in its palette colour, else not at all. Switches antialiasing off.
void drawSprite(Surface& surface, std::span<const std::string_view> rows, std::optional<Color> tint, double x,
                double y, double cell);
void drawSprite(Surface& surface, std::span<const std::string> rows, std::optional<Color> tint, double x,
                double y, double cell);

// A word in the sign font: 5 rows, each letter's glyph row joined with one "." between letters. Letters the
// font does not hold are left out.
std::array<std::string, 5> signText(std::string_view word);

}  // namespace zibble
