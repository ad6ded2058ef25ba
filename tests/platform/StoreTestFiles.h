#pragma once
// Files of a store as the tests see them: bytes in and out, and a folder's entries with their bytes.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace storetest {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

// A folder's entries by name, with a digest of each file's bytes ("<folder>" for a folder, "<other>"
// for a FIFO or device, never opened): equal snapshots mean nothing was created, renamed, removed or
// written. The shared-memory file is sqlite's scratch index of the log, rebuilt from the log whenever
// it is stale, so only its presence counts.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (e.is_directory()) {
            entries[name] = "<folder>";
        } else if (!e.is_regular_file()) {
            entries[name] = "<other>";
        } else if (name.ends_with("-shm")) {
            entries[name] = "<present>";
        } else {
            entries[name] = std::to_string(std::hash<std::string>{}(ReadBytes(e.path())));
        }
    }
    return entries;
}

}  // namespace storetest
