/*
 * Checks how sheetLayout places sampled clip frames into rows and columns, how composeSheet paints
 * those cells into one picture, and how writeSheet saves that picture as a PNG. The clips are
 * built from 1 x 1 or 2 x 2 pixel pictures, so each cell's expected colour is known exactly.
 * placed() maps every layout cell back to its clip and frame index through the frame pointer the
 * cell holds. The expected sizes imply 30 cells per row and 56-pixel cells, since 1680 = 30 × 56.
 */
#include "zibble/sheet.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosting/log.h"
#include "util/image.h"
#include "util/png.h"
#include "zibble/clip_fixture.h"
#include "zibble/library.h"

namespace zibble {
namespace {

// Background colour composeSheet leaves in cells no sample fills and blends translucent pixels
// over.
const Rgba black{0, 0, 0, 255};

// A clip of count frames, frame i a 1 x 1 picture of frameColour(i).
FrameList solidClip(const std::string& name, int count) {
    FrameList clip{name, {}};
    for (int i = 0; i < count; ++i) {
        PixelBuffer pixel(1, 1);
        pixel.at(0, 0) = testing::frameColour(i);
        // Each frame gets its own 1 x 1 picture, so a cell's colour shows which frame index was
        // sampled.
        clip.frames.push_back(Frame{makePixelImage(ZibbleLibrary::pointSize, pixel), 0.1});
    }
    return clip;
}

// A map keyed by name gives the byte order sheetLayout is expected to follow. A duplicate name
// keeps the first clip, because std::map::emplace does not replace an existing key.
std::map<std::string, FrameList> clipsOf(std::vector<FrameList> list) {
    std::map<std::string, FrameList> clips;
    for (FrameList& clip : list)
        clips.emplace(clip.name, std::move(clip));
    return clips;
}

// Defaulted == and the operator<< below let EXPECT_EQ compare cells and print a mismatch as
// name[frame]@row,column.
struct Placed {
    std::string clip;
    std::size_t frame;
    int row, column;
    friend bool operator==(const Placed&, const Placed&) = default;
};

std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << p.clip << "[" << p.frame << "]@" << p.row << "," << p.column;
}

// The layout as (clip, frame index, row, column), found back from the frame pointers.
std::vector<Placed> placed(const std::map<std::string, FrameList>& clips) {
    std::vector<Placed> result;
    // sheetLayout runs once for the loop. Each cell is then matched against every clip's frame
    // range, and its index is the pointer distance from data(). For example, a pointer to
    // &frames[4] gives index 4. A cell pointing into no clip is dropped.
    for (const SheetCell& cell : sheetLayout(clips).cells) {
        for (const auto& [name, clip] : clips) {
            // The empty check must come first, because front() and back() on an empty clip are
            // undefined.
            if (!clip.frames.empty() && cell.frame >= &clip.frames.front() &&
                cell.frame <= &clip.frames.back())
                result.push_back(
                    {name, static_cast<std::size_t>(cell.frame - clip.frames.data()), cell.row, cell.column});
        }
    }
    return result;
}

// 'Z' (0x5A) sorts before 'e' and 'i', so "Zap" takes row 0. idle_b's 8 frames give samples 0 and
// 4 in one row, and idle_a's 4 frames give only sample 0.
TEST(SheetLayout, ClipsStartFreshRowsInByteOrderAndSampleEveryFourthFrame) {
    // Upper case sorts before lower case; an empty clip takes no row.
    const auto clips =
        clipsOf({solidClip("idle_b", 8), solidClip("idle_a", 4), solidClip("Zap", 1), solidClip("empty", 0)});
    EXPECT_EQ(placed(clips),
              (std::vector<Placed>{
                  {"Zap", 0, 0, 0}, {"idle_a", 0, 1, 0}, {"idle_b", 0, 2, 0}, {"idle_b", 4, 2, 1}}));
    EXPECT_EQ(sheetLayout(clips).totalRows, 3u);
}

TEST(SheetLayout, AClipLongerThan120FramesWrapsOntoFurtherRows) {
    const auto clips = clipsOf({solidClip("long", 121), solidClip("next", 1)});
    const std::vector<Placed> cells = placed(clips);
    ASSERT_EQ(cells.size(), 32u);  // ceil(121 / 4) samples, then the next clip
    // Column 29 is the last of a 30-cell row and holds sample 116 = 29 × 4. Sample 120 therefore
    // wraps to row 1, and "next" starts row 2.
    EXPECT_EQ(cells[29], (Placed{"long", 116, 0, 29}));
    EXPECT_EQ(cells[30], (Placed{"long", 120, 1, 0}));
    EXPECT_EQ(cells[31], (Placed{"next", 0, 2, 0}));
    EXPECT_EQ(sheetLayout(clips).totalRows, 3u);
    // 120 frames give exactly 30 samples (0 … 116), which fill one row without wrapping.
    EXPECT_EQ(sheetLayout(clipsOf({solidClip("exact", 120)})).totalRows, 1u);
}

TEST(ComposeSheet, DrawsEachSampleScaledIntoItsCellOverBlack) {
    // Two clips, 4 and 8 frames: one cell in the top row, two in the second.
    const auto clips = clipsOf({solidClip("a", 4), solidClip("b", 8)});
    const std::optional<PixelBuffer> sheet = composeSheet(clips);
    ASSERT_TRUE(sheet);
    // The width is a full row of 30 cells even though the longest row holds only 2. The height is
    // 2 rows of 56.
    EXPECT_EQ(sheet->width(), 1680);
    EXPECT_EQ(sheet->height(), 112);
    EXPECT_EQ(sheet->at(0, 0), testing::frameColour(0));
    EXPECT_EQ(sheet->at(55, 55), testing::frameColour(0));
    // at takes (x, y). x = 56 is column 1 of row 0, and "a" has only one sample there.
    EXPECT_EQ(sheet->at(56, 0), black);
    EXPECT_EQ(sheet->at(0, 56), testing::frameColour(0));
    EXPECT_EQ(sheet->at(56, 56), testing::frameColour(4));
    EXPECT_EQ(sheet->at(111, 111), testing::frameColour(4));
    EXPECT_EQ(sheet->at(112, 56), black);
    EXPECT_EQ(sheet->at(1679, 111), black);
}

// The 2 x 2 picture is scaled into a 56-pixel cell, so each source pixel becomes a 28 x 28 block.
// The exact colours at 27 and 28, with no mixing across that edge, show the scaling does not blur.
TEST(ComposeSheet, BlendsTranslucentPixelsOverBlackAndScalesPixelsWithoutBlur) {
    PixelBuffer picture(2, 2);
    picture.at(0, 0) = {255, 255, 255, 255};
    picture.at(1, 0) = {255, 0, 0, 128};
    // (0, 1) stays fully transparent; (1, 1) opaque blue.
    picture.at(1, 1) = {0, 0, 255, 255};
    const auto clips =
        clipsOf({FrameList{"p", {Frame{makePixelImage(ZibbleLibrary::pointSize, picture), 1}}}});
    const std::optional<PixelBuffer> sheet = composeSheet(clips);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->at(0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(sheet->at(27, 27), (Rgba{255, 255, 255, 255}));
    // Red at alpha 128 over black gives r ≈ 255 × 128 / 255 ≈ 128, with full alpha in the result.
    const Rgba half = sheet->at(28, 0);
    EXPECT_EQ(half.a, 255);
    EXPECT_NEAR(half.r, 128, 1);
    EXPECT_EQ(half.g, 0);
    EXPECT_EQ(sheet->at(55, 27), half);
    EXPECT_EQ(sheet->at(0, 28), black);
    EXPECT_EQ(sheet->at(28, 28), (Rgba{0, 0, 255, 255}));
}

TEST(ComposeSheet, RefusesASheetWithNoRowsOrTooTallForAPicture) {
    EXPECT_FALSE(composeSheet({}));
    EXPECT_FALSE(composeSheet(clipsOf({solidClip("empty", 0)})));
    std::map<std::string, FrameList> many;
    // Each single-frame clip takes one row. One more than rowsThatFit is refused, and removing one
    // gives the tallest accepted sheet.
    const int rowsThatFit = maxPngSide / sheetCellSide;
    for (int i = 0; i <= rowsThatFit; ++i) {
        // The names are unique, so each emplace adds a clip.
        FrameList clip = solidClip("c" + std::to_string(1000 + i), 1);
        many.emplace(clip.name, clip);
    }
    EXPECT_FALSE(composeSheet(many));
    many.erase(many.begin());
    const std::optional<PixelBuffer> tallest = composeSheet(many);
    ASSERT_TRUE(tallest);
    EXPECT_EQ(tallest->height(), rowsThatFit * sheetCellSide);
}

// SetUp configures logging with a default LogSetup. clips provides the resource folder a
// ZibbleLibrary reads, and output is a scratch folder for the written sheets.
class WriteSheetTest : public ::testing::Test {
  protected:
    void SetUp() override { configureLogs(LogSetup{}); }

    testing::ClipFolder clips;
    testing::TemporaryFolder output;
};

TEST_F(WriteSheetTest, WritesThePngOfTheComposedSheet) {
    clips.writeIndex(R"({"wave": {"frames": 5, "fps": 24}, "zero": {"frames": 0, "fps": 24}})");
    clips.writeStrip("wave", testing::stripPixels(5, 22));
    clips.writeStrip("zero", testing::stripPixels(1, 22));
    const ZibbleLibrary library(clips.resources());
    const std::filesystem::path path = output.path() / "sheet.png";

    const SheetResult result = writeSheet(library, path);
    ASSERT_TRUE(result.ok) << result.error;
    const std::optional<PixelBuffer> written = readPngFile(path);
    ASSERT_TRUE(written);
    // The file must round-trip to exactly the picture composeSheet makes from the same clips.
    EXPECT_EQ(written, composeSheet(library.clips()));
    EXPECT_EQ(written->width(), 1680);
    // One row only: the "zero" clip has no frames and so takes no row.
    EXPECT_EQ(written->height(), 56);
    // (60, 30) lies in column 1 of row 0, which holds wave's sample 4.
    EXPECT_EQ(written->at(60, 30), testing::frameColour(4));
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(output.path()), {}), 1);
}

TEST_F(WriteSheetTest, AFailedWriteSaysWhyAndLeavesNoFile) {
    clips.writeIndex(R"({"wave": {"frames": 1, "fps": 24}})");
    clips.writeStrip("wave", testing::stripPixels(1, 22));
    const ZibbleLibrary library(clips.resources());

    // A missing parent folder must fail with a non-empty error text.
    const SheetResult missingFolder = writeSheet(library, output.path() / "no" / "such" / "sheet.png");
    EXPECT_FALSE(missingFolder.ok);
    EXPECT_FALSE(missingFolder.error.empty());

    // A folder at the path stays a folder.
    std::filesystem::create_directory(output.path() / "taken");
    EXPECT_FALSE(writeSheet(library, output.path() / "taken").ok);
    EXPECT_TRUE(std::filesystem::is_directory(output.path() / "taken"));
    // The only entry left is the "taken" folder, so the failed writes left no file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(output.path()), {}), 1);

    // A library built from a folder that does not exist has no clips, so the sheet is refused and
    // no file is created.
    const ZibbleLibrary empty(output.path() / "nothing");
    const SheetResult nothing = writeSheet(empty, output.path() / "empty.png");
    EXPECT_FALSE(nothing.ok);
    EXPECT_FALSE(std::filesystem::exists(output.path() / "empty.png"));
}

}  // namespace
}  // namespace zibble
