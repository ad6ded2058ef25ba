#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// What the game may ask about the machine: its memory and its model name. Read from the system
// once, when first asked; either can be set instead (tests, the runner's device options).
class DeviceInfo {
  public:
    // Physical memory in megabytes (MemTotal of /proc/meminfo); 0 when the system does not say.
    int systemMemorySize();
    std::string deviceModel();

    // The folder where the game keeps its own files between runs (downloaded caches); empty until
    // the application sets it, and then nothing is cached.
    const std::filesystem::path& persistentDataPath() const { return dataPath_; }
    void SetPersistentDataPath(std::filesystem::path path) { dataPath_ = std::move(path); }

    void SetSystemMemorySize(int megabytes) { memory_ = megabytes; }
    void SetDeviceModel(std::string model) { model_ = std::move(model); }

    // The parsing behind systemMemorySize, on the text of a meminfo file: MemTotal in megabytes,
    // 0 when the line is missing or malformed.
    static int MemoryFromMeminfo(const std::string& text);

  private:
    std::optional<int> memory_;
    std::optional<std::string> model_;
    std::filesystem::path dataPath_;
};

}  // namespace platform
