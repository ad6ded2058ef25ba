#pragma once
#include <filesystem>

namespace campus {

// One game per data folder: an exclusive advisory lock (flock) on the folder's lock file, held for
// as long as this object lives and released by the system however the process ends. The file
// holds the holder's process id, so a second game can say which process has the folder.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "game.lock";

    // Takes the lock without waiting. Throws std::runtime_error saying that the folder is in use and
    // by which process, or why the lock file cannot be made.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace campus
