#pragma once
// Parsed JSON for the scene and asset readers, and the one reader of every content file (the tools
// and walkthroughs read through it too, with the same limits and duplicate-key checks). nlohmann's types stay
// inside the .cpp files that read values; between them a value travels as an opaque `const JsonNode*`.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class SceneObject;
}

namespace platform::scene_io {

// Never defined: a pointer to it is a pointer to an nlohmann value, cast back in the readers.
struct JsonNode;

class JsonDocument {
  public:
    // Deeper documents are refused before parsing, so no reader recursion can run away.
    static constexpr int kMaxDepth = 64;

    // Both throw SceneError naming `name`: an unreadable file (see ReadContentFile), malformed JSON
    // (with the byte offset), a key written twice in one object, or nesting deeper than kMaxDepth.
    // "//" and "/* */" comments are allowed.
    static JsonDocument ReadFile(const std::filesystem::path& fullPath, const std::string& name);
    static JsonDocument Parse(std::string_view text, const std::string& name);

    JsonDocument(JsonDocument&&) noexcept;
    JsonDocument& operator=(JsonDocument&&) noexcept;
    ~JsonDocument();

    const JsonNode* Root() const;

  private:
    struct Tree;
    explicit JsonDocument(std::unique_ptr<Tree> tree);
    std::unique_ptr<Tree> tree_;
};

// Content files are small (a generated scene of 50,000 objects with components is about 34 MB); a bigger
// one is a mistake, refused before any of it is read.
inline constexpr long long kMaxFileBytes = 64ll << 20;

// The whole text of a content file. Only a regular file of at most kMaxFileBytes is read: a folder,
// a FIFO or a device is refused at once with a SceneError naming `name` (never blocking on it).
std::string ReadContentFile(const std::filesystem::path& fullPath, const std::string& name);

// One file being read, for messages and for "./" paths. A prefab's entry remembers where it was
// used, so a fault inside it also says which instance brought it in.
struct SourceFile {
    std::string name;
    const JsonNode* root = nullptr;
    const SourceFile* usedBy = nullptr;
    const JsonNode* usedAt = nullptr;
    // The instance root "./" paths start from; null outside prefab files.
    SceneObject* prefabRoot = nullptr;
    // A prefab's parameters: the object the instance gave as "params" (written in usedBy's file),
    // and the prefab's own defaults (written in this one); null when there are none.
    const JsonNode* params = nullptr;
    const JsonNode* defaults = nullptr;
};

// The JSON pointer of `node` inside the file ("/objects/2/components/0/_UIManager"). Found by a
// search from the root, so the readers track no location while all goes well.
std::string PointerOf(const SourceFile& file, const JsonNode* node);

// Throws the one SceneError for a fault at `at`.
[[noreturn]] void Fail(const SourceFile& file, const JsonNode* at, std::string_view what);

}  // namespace platform::scene_io
