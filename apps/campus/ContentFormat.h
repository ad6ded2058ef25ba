#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace campus {

// The one layout of content files, which `campus fmt` writes and `campus fmt --check` expects:
// - two spaces of indent per level; keys stay in the order they are written;
// - an object or array goes on one line ({ "k": v, ... } and [a, b]) when that line, key and
//   comma included but not its indent, fits in kFormatWidth columns, it holds no comment, and it
//   nests at most two levels (so a vector, a binding or {"position": [0, 0, 12]} stays on one
//   line, while an object holding objects that hold more opens up); otherwise one member per
//   line. The indent is not counted so that a binding reads the same at any depth;
// - numbers and strings are kept exactly as written (no re-rounding, no re-escaping);
// - comments are kept: a comment on its own line stays on its own line before the member it
//   precedes, a comment after a value on the same line stays at the end of that line, and a
//   container holding a comment always opens up; the text of a comment is kept as written.
// Wide (CJK) characters count as two columns.
inline constexpr int kFormatWidth = 120;

// `text` in the layout. Throws platform::SceneError naming `name` when it is not valid content JSON
// (the same reader and checks the loader uses).
std::string FormatContent(std::string_view text, const std::string& name);

struct FmtOptions {
    bool check = false;
    // Files or folders (searched for *.json); empty: the content folder.
    std::vector<std::string> paths;
};

// `campus fmt`: rewrites the files not in the layout (naming each), or with `check` only names
// them. Exit status 0 when every file is (now) in the layout, 1 when `check` found one that is
// not, 2 for a file that cannot be read or is not valid content.
int RunFmt(const FmtOptions& options, const std::filesystem::path& contentDir);

}  // namespace campus
