/*
 * Reads content files from disk on each call and compares them with the text kept from last time,
 * so a parsed tree is rebuilt only after an edit; ReadBytes does the disk half of the header's
 * Kept.
 */
#include "scene/ParsedFiles.h"

#include <fstream>
#include <iterator>
#include <system_error>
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
    // An empty file equals a fresh entry's empty text, so the null test is what forces the first
    // parse.
    if (!file.document || file.text != text) {
        // A file that no longer parses keeps nothing, so the next read reports it again.
        file.document.reset();
        file.text.clear();
        file.document =
            std::make_shared<const scene_io::JsonDocument>(scene_io::JsonDocument::Parse(text, name));
        // Moved only once Parse has succeeded, since Parse still views it.
        file.text = std::move(text);
    }
    return file.document;
}

std::optional<std::string> ParsedFiles::ReadBytes(const std::filesystem::path& fullPath) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fullPath, ec)) return std::nullopt;
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace platform
