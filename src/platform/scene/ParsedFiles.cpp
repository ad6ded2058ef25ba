#include "scene/ParsedFiles.h"

#include <utility>

#include "scene/JsonDocument.h"

namespace platform {

std::shared_ptr<const scene_io::JsonDocument> ParsedFiles::Read(const std::filesystem::path& fullPath,
                                                                const std::string& name) {
    std::string text = scene_io::ReadContentFile(fullPath, name);
    std::string key = fullPath.string();
    key += '\0';
    key += name;
    File& file = files_[std::move(key)];
    if (!file.document || file.text != text) {
        // A file that no longer parses keeps nothing, so the next read reports it again.
        file.document.reset();
        file.text.clear();
        file.document =
            std::make_shared<const scene_io::JsonDocument>(scene_io::JsonDocument::Parse(text, name));
        file.text = std::move(text);
    }
    return file.document;
}

}  // namespace platform
