#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "net/PngImage.h"

namespace game {

// The cache of one promotion panel in the persistent data folder: the descriptor file and the icon
// files prefix + index + ".png". Files are written to a temporary name beside their place and
// renamed into it once whole, so a failed or killed write leaves the previous file as it was.
struct CrossPromoFiles {
    std::string_view descriptorFile;
    std::string_view iconPrefix;

    // In the persistent data folder `folder`; empty when the application has set none (an empty one).
    std::filesystem::path GetSettingsFilePath(const std::filesystem::path& folder) const;
    bool ConfigFileExists(const std::filesystem::path& folder) const;
    std::filesystem::path GetImagePath(const std::filesystem::path& folder, int index) const;
    // The decoded icon of a file, when it exists and decodes.
    static std::optional<platform::PngImage> LoadPNG(const std::filesystem::path& filePath);
    std::optional<platform::PngImage> GetSprite(const std::filesystem::path& folder, int index) const;

    // Writes `bytes` to `path` through a temporary file and a rename; false (and `why`) on failure,
    // with nothing left behind.
    static bool WriteWhole(const std::filesystem::path& path, std::string_view bytes, std::string* why);
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);
};

}  // namespace game
