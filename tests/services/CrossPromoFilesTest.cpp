#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "device/TempFolder.h"
#include "services/CrossPromoFiles.h"

namespace {
namespace fs = std::filesystem;
using game::CrossPromoFiles;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CrossPromoFilesTest, AWholeWriteReplacesTheFileAndLeavesNothingBeside) {
    platform::TempFolder folder("promo-files");
    const fs::path file = folder.path() / "cache.json";
    std::ofstream(file) << "old";
    // Left by a run killed mid-write, and a link planted where the next write starts.
    const fs::path outside = folder.path() / "outside.txt";
    std::ofstream(outside) << "keep";
    fs::create_symlink(outside, folder.path() / "cache.json.part");

    std::string why;
    ASSERT_TRUE(CrossPromoFiles::WriteWhole(file, "new", &why)) << why;
    EXPECT_EQ(Read(file), "new");
    EXPECT_EQ(Read(outside), "keep");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "cache.json.part")));
}

TEST(CrossPromoFilesTest, AFailedWriteKeepsThePreviousFile) {
    platform::TempFolder folder("promo-files");
    // A place that cannot be replaced by a file: the rename fails after the bytes were written.
    const fs::path place = folder.path() / "icon_0.png";
    fs::create_directories(place / "inside");
    std::string why;
    EXPECT_FALSE(CrossPromoFiles::WriteWhole(place, "bytes", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(fs::is_directory(place / "inside"));
    EXPECT_FALSE(fs::exists(folder.path() / "icon_0.png.part"));
    EXPECT_FALSE(CrossPromoFiles::WriteWhole({}, "bytes", &why)) << "no data folder";
}

}  // namespace
