// Content paths that name something other than a readable regular file of content size. Each is one
// SceneError naming the path as written, never a block on a FIFO or a read of a directory or a
// runaway file as if it were content.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "scene/AssetCache.h"
#include "scene/JsonDocument.h"
#include "scene/SceneError.h"
#include "scene/SceneLoader.h"
#include "scene/Scenes.h"

namespace {
namespace fs = std::filesystem;
using platform::SceneError;
using platform::SceneLoader;

class ContentFileTest : public ::testing::Test {
  protected:
    ContentFileTest() {
        std::string pattern = (fs::temp_directory_path() / "campus-content-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        root_ = pattern;
        fs::create_directory(root_ / "prefabs");
        std::ofstream(root_ / "prefabs" / "door.json") << R"({"objects": [{"name": "Door"}]})";
        if (mkfifo((root_ / "pipe.json").c_str(), 0600) != 0) throw std::runtime_error("cannot make a FIFO");
        // Sparse: past the size limit without writing that many bytes.
        std::ofstream(root_ / "huge.json").close();
        fs::resize_file(root_ / "huge.json",
                        static_cast<std::uintmax_t>(platform::scene_io::JsonDocument::kMaxFileBytes) + 1);
        platform::Scenes::SetContentRoot(root_);
    }
    ~ContentFileTest() override {
        platform::Scenes::SetContentRoot(CAMPUS_CONTENT_DIR);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path root_;
};

std::string FaultOf(void (*load)(const std::string&), const std::string& path) {
    try {
        load(path);
    } catch (const SceneError& e) {
        return e.what();
    }
    return "(no error)";
}

void LoadAsPrefab(const std::string& path) {
    (void)SceneLoader::LoadString(R"({"objects": [{"prefab": ")" + path + R"("}]})", "scenes/test.json");
}
void LoadAsBuildList(const std::string& path) {
    (void)SceneLoader::ReadBuildList(path);
}

TEST_F(ContentFileTest, OnlyRegularFilesOfContentSizeAreRead) {
    const struct {
        const char* path;
        const char* fault;
    } cases[] = {
        {"prefabs", "not a regular file"}, {"", "not a regular file"},  // the content root itself
        {".", "not a regular file"},       {"pipe.json", "not a regular file"},
        {"huge.json", "larger than"},      {"missing.json", "cannot read the file"},
    };
    ASSERT_EQ(FaultOf(LoadAsPrefab, "prefabs/door.json"), "(no error)");
    for (const auto& c : cases) {
        for (const auto load : {LoadAsPrefab, LoadAsBuildList}) {
            const std::string message = FaultOf(load, c.path);
            EXPECT_NE(message.find(c.fault), std::string::npos) << '"' << c.path << "\": " << message;
            EXPECT_NE(message.find((root_ / c.path).string()), std::string::npos)
                << '"' << c.path << "\": " << message;
        }
    }
}

}  // namespace
