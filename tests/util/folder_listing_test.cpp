/*
 * Checks namesInFolder against a real temporary folder. It must list only the direct entries,
 * hidden files and subfolders included, and give an empty list for a missing path or for a regular
 * file.
 */
#include "util/folder_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zibble {
namespace {

TEST(FolderListing, NamesDirectlyInTheFolderHiddenAndFoldersIncluded) {
    // Removed first so leftovers from an earlier run cannot add names.
    const auto folder = std::filesystem::path(testing::TempDir()) / "folder_listing_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "x.part" / "inner");
    std::ofstream(folder / ".hidden.crdownload") << "x";
    std::ofstream(folder / "report.pdf") << "x";
    std::ofstream(folder / "x.part" / "inner" / "deep.download") << "x";

    auto names = namesInFolder(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.crdownload", "report.pdf", "x.part"}));
    EXPECT_TRUE(namesInFolder(folder / "missing").empty());
    EXPECT_TRUE(namesInFolder(folder / "report.pdf").empty());  // a file is no folder
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zibble
