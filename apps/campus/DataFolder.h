#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "DataFolderLock.h"
#include "game/Game.h"

namespace campus {

// The player's data folder: $XDG_DATA_HOME/campus-years, else ~/.local/share/campus-years, or the
// one given on the command line. Created when missing; an unusable one is a clear error.
struct DataFolder {
    std::filesystem::path path;

    // Throws std::runtime_error with a message naming the folder and the fault.
    static DataFolder Resolve(const std::optional<std::string>& given);
    // The same folder, neither created nor checked: for commands that only read.
    static DataFolder Locate(const std::optional<std::string>& given);

    // The folder's lock, held while the game plays over it (throws when another game holds it).
    DataFolderLock Lock() const { return DataFolderLock(path); }

    std::filesystem::path SettingsFile() const { return path / game::kSettingsFile; }
    std::filesystem::path AnalyticsFile() const { return path / game::kAnalyticsFile; }
};

}  // namespace campus
