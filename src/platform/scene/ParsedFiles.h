#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

namespace scene_io {
class JsonDocument;
}

// Parsed scene and prefab files, kept by path. Every read reads the file again and parses it again
// only when its text changed, so an edited file is never stale. One engine keeps its own; runs that
// play the same content one after another may share one, so each does not parse every level anew.
class ParsedFiles {
  public:
    // Throws as JsonDocument::ReadFile does, naming the file as `name`; a fault leaves nothing kept.
    std::shared_ptr<const scene_io::JsonDocument> Read(const std::filesystem::path& fullPath,
                                                       const std::string& name);

  private:
    struct File {
        std::string text;
        std::shared_ptr<const scene_io::JsonDocument> document;
    };
    // By full path and the name messages give it.
    std::unordered_map<std::string, File> files_;
};

}  // namespace platform
