#pragma once
#include <filesystem>
#include <string>

namespace platform {

// A fresh, private folder under the system's temporary folder, removed with everything in it when
// this object goes. For runs that must not touch the player's data, and for tests.
class TempFolder {
  public:
    // Throws std::runtime_error when no folder can be made.
    explicit TempFolder(const std::string& prefix = "campus");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace platform
