/*
 * Brings JSON files with comments into one fixed layout, keeping the text of their keys, values
 * and comments. FormatContent first has the loader's parser accept the text, then Reader splits it
 * into a tree of Node and Item, and Write turns the tree back into text, choosing for each value
 * between one line and an opened block. RunFmt collects the files, formats each in memory and
 * compares the result with what it read; only a difference leads to a report or a rewrite.
 */
#include "ContentFormat.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "scene/JsonDocument.h"
#include "scene/SceneError.h"

namespace campus {
namespace {

// ---- reading --------------------------------------------------------------------------------
// The text has passed the loader's own reader first, so this one only has to split well-formed
// JSON with comments into a tree, keeping every scalar's and comment's text as written.

struct Comment {
    std::string text;
    bool ownLine = true;  // false: it followed a value on the same line
};

struct Node;
struct Item {
    std::string key;  // with its quotes; empty in arrays
    std::vector<Comment> before;
    std::unique_ptr<Node> value;
    std::vector<Comment> after;  // at the end of the item's line
};

struct Node {
    enum class Kind { Scalar, Object, Array } kind = Kind::Scalar;
    std::string text;  // a scalar as written
    std::vector<Item> items;
    std::vector<Comment> tail;  // on their own lines before the closing bracket
};

// A cursor with no error handling: String and Members loop until they meet the closing quote or
// bracket, so the text must have parsed successfully before. The nodes hold copies of what they
// need, so the tree may outlive the text behind text_.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Comments after the root go to foot, even one on the root's last line.
    std::unique_ptr<Node> Document(std::vector<Comment>& head, std::vector<Comment>& foot) {
        Comments(head);
        auto root = Value();
        Comments(foot);
        return root;
    }

  private:
    // Skips white space and gathers comments; remembers whether a line ended since the last token.
    void Comments(std::vector<Comment>& out) {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                newline_ = true;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (text_.compare(pos_, 2, "//") == 0) {
                const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
                // newline_ is still false when a token came earlier on this line, which marks the
                // comment as trailing. The line break itself is left for the next turn, which sets
                // newline_.
                out.push_back({std::string(TrimEnd(text_.substr(pos_, end - pos_))), newline_});
                pos_ = end;
            } else if (text_.compare(pos_, 2, "/*") == 0) {
                const std::size_t end = text_.find("*/", pos_ + 2) + 2;
                out.push_back({std::string(text_.substr(pos_, end - pos_)), newline_});
                pos_ = end;
            } else {
                return;
            }
        }
    }
    static std::string_view TrimEnd(std::string_view s) {
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
        return s;
    }
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void Token() { newline_ = false; }

    // Returns the string with its quotes. A backslash skips the character after it too, so the
    // escaped quote in "a\"b" does not end the scan.
    std::string String() {
        const std::size_t start = pos_++;
        while (text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
        ++pos_;
        Token();
        return std::string(text_.substr(start, pos_ - start));
    }

    std::unique_ptr<Node> Value() {
        auto node = std::make_unique<Node>();
        const char c = Peek();
        if (c == '{' || c == '[') {
            node->kind = c == '{' ? Node::Kind::Object : Node::Kind::Array;
            Members(*node, c == '{' ? '}' : ']');
        } else if (c == '"') {
            node->text = String();
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() &&
                   std::string_view(",]} \t\r\n/").find(text_[pos_]) == std::string_view::npos)
                ++pos_;
            node->text = std::string(text_.substr(start, pos_ - start));
            Token();
        }
        return node;
    }

    // Expects pos_ at the opening bracket and leaves it just past the closing one. Comments left
    // in pending after one item become the next item's before, or the container's tail when no
    // item follows.
    void Members(Node& node, char close) {
        ++pos_;  // the opening bracket
        Token();
        std::vector<Comment> pending;
        while (true) {
            Comments(pending);
            if (Peek() == close) break;
            Item item;
            item.before = std::move(pending);
            pending.clear();
            if (node.kind == Node::Kind::Object) {
                item.key = String();
                Comments(item.before);  // a comment between key and value moves before the item
                ++pos_;                 // ':'
                Token();
                Comments(item.before);
            }
            item.value = Value();
            Comments(pending);
            if (Peek() == ',') {
                ++pos_;
                // Clears newline_ so that a comment after the comma still counts as trailing. With
                // "1, // x" and "// y" on the next line, x goes into the item's after, while y
                // stays pending.
                Token();
                Comments(pending);
            }
            // Comments on the item's own line end that line; the rest wait for the next item.
            auto own =
                std::find_if(pending.begin(), pending.end(), [](const Comment& k) { return k.ownLine; });
            item.after.assign(pending.begin(), own);
            pending.erase(pending.begin(), own);
            node.items.push_back(std::move(item));
        }
        node.tail = std::move(pending);
        for (Comment& k : node.tail) k.ownLine = true;
        ++pos_;  // the closing bracket
        Token();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool newline_ = true;
};

// ---- writing --------------------------------------------------------------------------------

// Columns on screen: a wide (CJK, full-width) character takes two.
int Columns(std::string_view s) {
    int columns = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t cp = b;
        std::size_t len = 1;
        if (b >= 0xF0) {
            cp = b & 0x07u;
            len = 4;
        } else if (b >= 0xE0) {
            cp = b & 0x0Fu;
            len = 3;
        } else if (b >= 0xC0) {
            cp = b & 0x1Fu;
            len = 2;
        }
        // Each continuation byte adds six bits: E4 B8 AD becomes 0x4E2D, which lies in the second
        // range and takes two columns. The bound on i + k stops a sequence cut short from reading
        // past the end.
        for (std::size_t k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                          (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                          (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                          (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
        columns += wide ? 2 : 1;
        i += len;
    }
    return columns;
}

// Levels of nesting (a scalar 0, [1, 2] 1), or -1 when a comment sits anywhere inside.
int Depth(const Node& n) {
    if (n.kind == Node::Kind::Scalar) return 0;
    if (!n.tail.empty()) return -1;
    int deepest = 0;
    for (const Item& item : n.items) {
        if (!item.before.empty() || !item.after.empty()) return -1;
        const int d = Depth(*item.value);
        if (d < 0) return -1;
        deepest = std::max(deepest, d);
    }
    // An empty container gives 1, and {"position": [0, 0, 12]} gives 2.
    return deepest + 1;
}

// Leaves comments out, so Write calls it only when Depth has found none inside.
void OneLine(const Node& n, std::string& out) {
    if (n.kind == Node::Kind::Scalar) {
        out += n.text;
        return;
    }
    const bool object = n.kind == Node::Kind::Object;
    if (n.items.empty()) {
        out += object ? "{}" : "[]";
        return;
    }
    out += object ? "{ " : "[";
    for (std::size_t i = 0; i < n.items.size(); ++i) {
        if (i) out += ", ";
        if (object) out += n.items[i].key + ": ";
        OneLine(*n.items[i].value, out);
    }
    out += object ? " }" : "]";
}

void Line(std::string& out, int indent, std::string_view text) {
    out.append(static_cast<std::size_t>(indent), ' ');
    out += text;
    out += '\n';
}

void Trailing(std::string& out, const std::vector<Comment>& after) {
    for (const Comment& k : after) out += "  " + k.text;
}

// Writes `n` whose line so far is `lead` (indent, key); `comma` ends it when more items follow.
void Write(const Node& n, int indent, const std::string& lead, bool comma, const std::vector<Comment>& after,
           std::string& out) {
    const int depth = Depth(n);
    // A comment inside (-1) and a depth of 3 or more both lead to the opened form. {"a": {"b":
    // [1]}} has depth 3 and opens, but its inner object is then tested by itself and fits on one
    // line.
    if (depth >= 0 && depth <= 2) {
        std::string line = lead;
        OneLine(n, line);
        if (comma) line += ',';
        // A scalar cannot be split, so it takes one line at any width, and the code below sees
        // only objects and arrays. Trailing comments do not count towards the width.
        if (n.kind == Node::Kind::Scalar || Columns(line) <= kFormatWidth) {
            out.append(static_cast<std::size_t>(indent), ' ');
            out += line;
            // The comma is already in the line; written after a // comment, it would become part
            // of that comment.
            Trailing(out, after);
            out += '\n';
            return;
        }
    }
    const bool object = n.kind == Node::Kind::Object;
    out.append(static_cast<std::size_t>(indent), ' ');
    out += lead + (object ? "{" : "[");
    out += '\n';
    const int inner = indent + 2;
    for (std::size_t i = 0; i < n.items.size(); ++i) {
        const Item& item = n.items[i];
        for (const Comment& k : item.before) Line(out, inner, k.text);
        Write(*item.value, inner, object ? item.key + ": " : std::string(), i + 1 < n.items.size(),
              item.after, out);
    }
    for (const Comment& k : n.tail) Line(out, inner, k.text);
    out.append(static_cast<std::size_t>(indent), ' ');
    out += object ? "}" : "]";
    if (comma) out += ',';
    Trailing(out, after);
    out += '\n';
}

std::string ReadWhole(const std::filesystem::path& path) {
    return platform::scene_io::ReadContentFile(path, path.string());
}

}  // namespace

// Line ends between tokens come out as a plain \n, so a file with CRLF ends differs from its
// layout and counts as unformatted.
std::string FormatContent(std::string_view text, const std::string& name) {
    (void)platform::scene_io::JsonDocument::Parse(text, name);    // the loader's checks, its messages
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark says nothing in UTF-8
    std::vector<Comment> head;
    std::vector<Comment> foot;
    const std::unique_ptr<Node> root = Reader(text).Document(head, foot);
    std::string out;
    for (const Comment& k : head) Line(out, 0, k.text);
    Write(*root, 0, "", false, {}, out);
    for (const Comment& k : foot) Line(out, 0, k.text);
    return out;
}

// A failure while listing folders returns 2 before any file is touched. A failure in one file only
// sets the status, and the remaining files are still handled.
int RunFmt(const FmtOptions& options, const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::vector<std::string> roots = options.paths;
    if (roots.empty()) roots.push_back(contentDir.string());
    try {
        for (const std::string& r : roots) {
            if (fs::is_directory(r)) {
                for (const auto& e : fs::recursive_directory_iterator(r)) {
                    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
                }
            } else {
                files.emplace_back(r);
            }
        }
    } catch (const fs::filesystem_error& e) {
        std::cerr << "campus: " << e.what() << "\n";
        return 2;
    }
    // Makes the order of the messages independent of the order in which folders list their files.
    std::sort(files.begin(), files.end());

    int status = 0;
    for (const fs::path& file : files) {
        try {
            const std::string text = ReadWhole(file);
            const std::string formatted = FormatContent(text, file.string());
            if (formatted == text) continue;
            if (options.check) {
                std::cout << file.string() << ": not in the content layout (run campus fmt)\n";
                // Taking the maximum keeps an earlier 2 from being lowered to 1.
                status = std::max(status, 1);
                continue;
            }
            // Opened only once the new text is complete, because trunc empties the file at once.
            // Binary mode keeps each \n as it is.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            // The flush pushes buffered bytes out now, so an error such as a full disk shows here
            // and not in the destructor, which would drop it.
            if (!(out << formatted) || !out.flush()) {
                std::cerr << "campus: " << file.string() << ": cannot write the file\n";
                status = 2;
                continue;
            }
            std::cout << file.string() << ": formatted\n";
        } catch (const std::exception& e) {
            std::cerr << "campus: " << e.what() << "\n";
            status = 2;
        }
    }
    return status;
}

}  // namespace campus
