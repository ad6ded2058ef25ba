#include "scene/JsonDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "scene/SceneError.h"

namespace platform::scene_io {
namespace {
using Json = nlohmann::json;

const Json& J(const JsonNode* n) {
    return *reinterpret_cast<const Json*>(n);
}

void AppendToken(std::string& out, std::string_view key) {
    out += '/';
    for (const char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
}

bool FindPath(const Json& at, const Json* target, std::string& out) {
    if (&at == target) return true;
    const std::size_t mark = out.size();
    if (at.is_object()) {
        for (auto it = at.begin(); it != at.end(); ++it) {
            AppendToken(out, it.key());
            if (FindPath(it.value(), target, out)) return true;
            out.resize(mark);
        }
    } else if (at.is_array()) {
        for (std::size_t i = 0; i < at.size(); ++i) {
            AppendToken(out, std::to_string(i));
            if (FindPath(at[i], target, out)) return true;
            out.resize(mark);
        }
    }
    return false;
}

// Builds the tree from nlohmann's parser events, as its own parse does, and also refuses nesting
// past the limit (so no reader recursion can run away) and a key written twice in one object
// (which the plain parse would silently resolve to the last value).
class TreeBuilder {
  public:
    TreeBuilder(Json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) { stack_.reserve(16); }

    bool null() { return Put(nullptr) != nullptr; }
    bool boolean(bool v) { return Put(v) != nullptr; }
    bool number_integer(Json::number_integer_t v) { return Put(v) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v) != nullptr; }
    bool number_float(Json::number_float_t v, const Json::string_t& /*text*/) { return Put(v) != nullptr; }
    bool string(Json::string_t& v) { return Put(std::move(v)) != nullptr; }
    bool binary(Json::binary_t& v) { return Put(std::move(v)) != nullptr; }
    bool start_object(std::size_t /*elements*/) { return Open(Json::value_t::object); }
    bool start_array(std::size_t /*elements*/) { return Open(Json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& k) {
        auto& object = stack_.back()->get_ref<Json::object_t&>();
        const auto [it, inserted] = object.emplace(std::move(k), nullptr);
        if (!inserted) {
            fault_ = &it->second;
            what_ = "the key \"" + it->first + "\" is written twice in this object";
            return false;
        }
        slot_ = &it->second;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& /*token*/, const Json::exception& e) {
        byte_ = position;
        what_ = std::string("malformed JSON: ") + e.what();
        return false;
    }

    // Where parsing stopped and why: a node of the partial tree, or a byte offset.
    const Json* fault_ = nullptr;
    std::size_t byte_ = 0;
    std::string what_;

  private:
    template <class V>
    Json* Put(V&& v) {
        if (stack_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            auto& array = top.get_ref<Json::array_t&>();
            array.emplace_back(std::forward<V>(v));
            return &array.back();
        }
        *slot_ = Json(std::forward<V>(v));
        return slot_;
    }
    bool Open(Json::value_t kind) {
        Json* node = Put(kind);
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            fault_ = node;
            what_ = "nesting deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        stack_.push_back(node);
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    const int maxDepth_;
    std::vector<Json*> stack_;
    Json* slot_ = nullptr;
};

// The name as messages show it: an empty path would otherwise vanish from "name: fault".
std::string Shown(const std::string& name) {
    return name.empty() ? "\"\"" : name;
}

// Closes the descriptor on every way out.
struct FileHandle {
    int fd = -1;
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string ReadContentFile(const std::filesystem::path& fullPath, const std::string& name) {
    const std::string shown = Shown(name);
    const auto fault = [&](const std::string& what) {
        return SceneError(shown + ": cannot read " + fullPath.string() + ": " + what);
    };
    // Non-blocking, so a FIFO or a device answers at once instead of waiting for a writer; what was
    // opened is then checked through the descriptor itself, so it cannot be swapped in between.
    FileHandle file{::open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) throw fault(errno == EISDIR ? "it is a folder, not a file" : std::strerror(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) throw fault(std::strerror(errno));
    if (S_ISDIR(info.st_mode)) throw fault("it is a folder, not a file");
    if (!S_ISREG(info.st_mode)) throw fault("not a regular file");
    if (info.st_size > kMaxFileBytes) {
        throw fault("the file is " + std::to_string(info.st_size) + " bytes; content files are at most " +
                    std::to_string(kMaxFileBytes) + " bytes");
    }
    // One byte more than the size says, so a file that grows while it is read is still bounded.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t used = 0;
    while (used < text.size()) {
        const ssize_t n = ::read(file.fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw fault(std::strerror(errno));
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    if (used > static_cast<std::size_t>(info.st_size)) throw fault("the file changed while it was read");
    text.resize(used);
    return text;
}

// NOLINTNEXTLINE(bugprone-exception-escape): a parsed value is freed without throwing.
struct JsonDocument::Tree {
    Json value;
};

JsonDocument::JsonDocument(std::unique_ptr<Tree> tree) : tree_(std::move(tree)) {}
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;
JsonDocument::~JsonDocument() = default;

const JsonNode* JsonDocument::Root() const {
    return reinterpret_cast<const JsonNode*>(&tree_->value);
}

JsonDocument JsonDocument::ReadFile(const std::filesystem::path& fullPath, const std::string& name) {
    return Parse(ReadContentFile(fullPath, name), name);
}

JsonDocument JsonDocument::Parse(std::string_view text, const std::string& name) {
    auto tree = std::make_unique<Tree>();
    TreeBuilder builder(tree->value, kMaxDepth);
    // Content is written by people: "//" and "/* */" comments are allowed everywhere.
    if (!Json::sax_parse(text.data(), text.data() + text.size(), &builder,
                         nlohmann::json::input_format_t::json,
                         /*strict=*/true, /*ignore_comments=*/true)) {
        std::string where = "byte " + std::to_string(builder.byte_);
        if (builder.fault_) {
            where.clear();
            FindPath(tree->value, builder.fault_, where);
        }
        throw SceneError(name + ": " + where + ": " + builder.what_);
    }
    return JsonDocument(std::move(tree));
}

std::string PointerOf(const SourceFile& file, const JsonNode* node) {
    std::string out;
    if (!file.root || !FindPath(J(file.root), &J(node), out)) return "(unknown location)";
    return out.empty() ? "/" : out;
}

void Fail(const SourceFile& file, const JsonNode* at, std::string_view what) {
    std::string message = file.name + ": " + PointerOf(file, at) + ": ";
    message += what;
    for (const SourceFile* f = &file; f->usedBy; f = f->usedBy) {
        message +=
            " (in the prefab used at " + f->usedBy->name + ": " + PointerOf(*f->usedBy, f->usedAt) + ")";
    }
    throw SceneError(message);
}

}  // namespace platform::scene_io
