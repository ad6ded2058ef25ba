#pragma once
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The engine's analytics recorder: progression, design and ad events, kept in memory and appended as JSON
// lines to a file when one is set. Each line has every key: kind, name, status, value (null when
// the event has none), action, adType, network. Lines are flushed as written, so a killed run
// keeps what it reported.
class Analytics {
  public:
    enum class Progression { Start = 1, Complete = 2, Fail = 3 };
    struct Record {
        std::string kind;  // "progression", "design", "ad"
        std::string name;  // progression/design name, or the ad placement
        int status = 0;    // progression status
        std::optional<float> value;
        std::string action, adType, network;  // ad events
    };

    void Initialize() { initialized_ = true; }
    bool initialized() const { return initialized_; }
    void ProgressionEvent(Progression status, const std::string& name);
    void DesignEvent(const std::string& name);
    void DesignEvent(const std::string& name, float value);
    void AdEvent(const std::string& action, const std::string& adType, const std::string& network,
                 const std::string& placement);

    const std::vector<Record>& Records() const { return records_; }
    // Forgets the kept records (the output file keeps its lines).
    void Clear() { records_.clear(); }
    // Appends every later event to this file (JSON lines); an empty path stops writing.
    void SetOutputFile(const std::filesystem::path& path);

  private:
    void Keep(Record record);

    bool initialized_ = false;
    std::vector<Record> records_;
    std::filesystem::path outputPath_;
    std::ofstream output_;
};

}  // namespace platform
