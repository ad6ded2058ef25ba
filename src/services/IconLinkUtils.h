/*
 * Fixes the catalogue file name and icon prefix of one panel type and forwards path and loading
 * requests to CrossPromoFiles.
 */
#pragma once
#include <filesystem>
#include <optional>

#include "services/CrossPromoFiles.h"

namespace game {

// The cache file names of the icon link panel.
struct IconLinkUtils {
    static constexpr const char* MORE_APPS_FILENAME = "icon_Ads.json";
    static constexpr const char* IMAGE_PREFIX = "IconAds_";
    // IconLinkHandler::Files() returns this same value, so the panel and the helpers below address
    // the same cache files.
    static constexpr CrossPromoFiles kFiles{MORE_APPS_FILENAME, IMAGE_PREFIX};

    static std::filesystem::path GetSettingsFilePath() { return kFiles.GetSettingsFilePath(); }
    static bool ConfigFileExists() { return kFiles.ConfigFileExists(); }
    static std::filesystem::path GetImagePath(int index) { return kFiles.GetImagePath(index); }
    static std::optional<platform::PngImage> LoadPNG(const std::filesystem::path& filePath) {
        return CrossPromoFiles::LoadPNG(filePath);
    }
    static std::optional<platform::PngImage> GetSprite(int index) { return kFiles.GetSprite(index); }
};

}  // namespace game
