/*
 * Gives the second game link panel its own descriptor file name and icon prefix, which keep its
 * cache apart from the other panels'. The functions hold no logic or state: they forward to
 * kFiles, and the caller supplies the data folder.
 */
#pragma once
#include <filesystem>
#include <optional>

#include "services/CrossPromoFiles.h"

namespace game {

// The cache file names of the second game link panel.
struct GameLink2Utils {
    static constexpr const char* MORE_APPS_FILENAME = "GameLink2_NativeAds.json";
    static constexpr const char* IMAGE_PREFIX = "Gamelink2NativeAds_";
    // Built from the two names above, so changing either one changes the paths of the functions
    // below.
    static constexpr CrossPromoFiles kFiles{MORE_APPS_FILENAME, IMAGE_PREFIX};

    static std::filesystem::path GetSettingsFilePath(const std::filesystem::path& folder) {
        return kFiles.GetSettingsFilePath(folder);
    }
    static bool ConfigFileExists(const std::filesystem::path& folder) {
        return kFiles.ConfigFileExists(folder);
    }
    static std::filesystem::path GetImagePath(const std::filesystem::path& folder, int index) {
        return kFiles.GetImagePath(folder, index);
    }
    // Takes a complete path, so this panel's names play no part here.
    static std::optional<platform::PngImage> LoadPNG(const std::filesystem::path& filePath) {
        return CrossPromoFiles::LoadPNG(filePath);
    }
    static std::optional<platform::PngImage> GetSprite(const std::filesystem::path& folder, int index) {
        return kFiles.GetSprite(folder, index);
    }
};

}  // namespace game
