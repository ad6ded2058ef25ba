#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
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

    // What `fromBytes(bytes)` makes of a whole file (a model's animations), kept by path and type
    // while the file's bytes stay the same. A file that cannot be read is left to `fromFile(path)`,
    // which says why; whatever throws keeps nothing.
    template <class T, class FromBytes, class FromFile>
    std::shared_ptr<const T> Kept(const std::filesystem::path& fullPath, FromBytes&& fromBytes,
                                  FromFile&& fromFile) {
        std::string key = fullPath.string();
        key += '\0';
        key += typeid(T).name();
        std::optional<std::string> bytes = ReadBytes(fullPath);
        if (!bytes) {
            kept_.erase(key);
            return std::make_shared<const T>(fromFile(fullPath));
        }
        Made& made = kept_[std::move(key)];
        if (!made.value || made.bytes != *bytes) {
            made.value.reset();
            made.bytes.clear();
            made.value = std::make_shared<const T>(fromBytes(*bytes));
            made.bytes = std::move(*bytes);
        }
        return std::static_pointer_cast<const T>(made.value);
    }

  private:
    static std::optional<std::string> ReadBytes(const std::filesystem::path& fullPath);

    struct Made {
        std::string bytes;
        std::shared_ptr<const void> value;
    };
    std::unordered_map<std::string, Made> kept_;

    struct File {
        std::string text;
        std::shared_ptr<const scene_io::JsonDocument> document;
    };
    // By full path and the name messages give it.
    std::unordered_map<std::string, File> files_;
};

}  // namespace platform
