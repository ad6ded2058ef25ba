#pragma once
// Engine-internal: the store's file-name helpers, shared by its opening, fault and repair code.
#if !defined(CAMPUS_PLATFORM_INTERNAL)
#error "store/StorePaths.h is internal to the engine; use store/SettingsStore.h"
#endif
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform::store_paths {

// `path` with `suffix` appended to its file name ("settings.db" + "-wal").
inline std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// Anything at `path`, a dangling link included.
inline bool PathExists(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    return std::filesystem::status_known(status) && status.type() != std::filesystem::file_type::not_found;
}

// The folder that holds `path` ("." for a bare file name).
inline std::filesystem::path Folder(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace platform::store_paths
