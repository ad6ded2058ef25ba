#pragma once
#include <cstdint>
#include <filesystem>

namespace campus {

// Notices any change under the content folder (a file added, removed, rewritten or touched) by
// looking at every file's modification time and size at most once a second. Polling keeps it free
// of any file-notification dependency; the folder is small.
class ContentWatch {
  public:
    // Takes the first look now.
    explicit ContentWatch(std::filesystem::path root);
    // `now` in seconds on any steady clock. True when a look taken now (a second or more after the
    // last one) differs from the last.
    bool Poll(double now);

  private:
    std::uint64_t Look() const;
    std::filesystem::path root_;
    std::uint64_t last_;
    double lastLook_ = -1e300;
};

}  // namespace campus
