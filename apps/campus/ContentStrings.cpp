/*
 * Checks the language tables against each other and against the texts that content and code name.
 * It loads the tables, gathers the used keys from the content files and then from the game's own
 * list, and makes two passes: over the used keys, for those a table lacks, and over the table
 * entries, for texts that are unused, unfinished, foreign or have other slots than the first
 * language's. What it finds is appended to the caller's fault list; nothing is thrown for a bad
 * table.
 */
#include "ContentStrings.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string_view>

#include "ContentText.h"
#include "progress/GameTexts.h"
#include "scene/JsonDocument.h"
#include "ui/Strings.h"

namespace campus {
namespace fs = std::filesystem;
namespace {

using platform::Strings;

constexpr int kMaxNesting = 64;  // as the loaders allow

// Every "@key" a content document names, anywhere in it, with the first file that names it.
void KeysIn(const nlohmann::json& node, const std::string& file, std::map<std::string, std::string>& used,
            int depth = 0) {
    if (depth > kMaxNesting) return;
    if (node.is_string()) {
        const auto& s = node.get_ref<const std::string&>();
        // The key is stored without its "@", as the tables write it; emplace keeps the file
        // already there when the key comes up again.
        if (Strings::IsKey(s)) used.emplace(s.substr(1), file);
    } else if (node.is_array() || node.is_object()) {
        // Iterating an object gives its values only, so a member's name that looks like a key is
        // not counted as a use.
        for (const auto& child : node) KeysIn(child, file, used, depth + 1);
    }
}

// One fault line from its pieces.
std::string Line(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (const std::string_view p : pieces) out.append(p);
    return out;
}

// Slots a and b give "{a}, {b}"; an empty list gives "none".
std::string Joined(const std::vector<std::string>& slots) {
    std::string out;
    for (const std::string& s : slots) out += (out.empty() ? "{" : ", {") + s + "}";
    return out.empty() ? "none" : out;
}

}  // namespace

void CheckStringTables(const fs::path& contentDir, std::vector<std::string>& faults) {
    const fs::path folder = contentDir / "strings";
    std::vector<Strings::LanguageInfo> languages;
    std::map<std::string, Strings::Table> tables;
    // One unreadable table ends the whole check, since with that table empty every used key would
    // be reported as absent from it.
    try {
        languages = Strings::ReadLanguages(folder);
        for (const auto& l : languages) tables[l.code] = Strings::ReadTable(folder / (l.code + ".json"));
    } catch (const std::runtime_error& e) {
        faults.push_back(Line({"strings: ", e.what()}));
        return;
    }
    if (languages.empty()) {
        faults.emplace_back("strings/languages.json: lists no language");
        return;
    }

    std::map<std::string, std::string> used;  // key → the first file that names it
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the file blamed for a key the same on every
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string file = path.lexically_relative(contentDir).generic_string();
        // The tables are what is being checked, so a text in them does not count as a use of a
        // key.
        if (file == "schema.json" || file.rfind("strings/", 0) == 0) continue;
        try {
            const auto doc = platform::scene_io::JsonDocument::ReadFile(path, file);
            KeysIn(*reinterpret_cast<const nlohmann::json*>(doc.Root()), file, used);
        } catch (const std::exception&) {
            continue;  // the loaders report a broken file
        }
    }
    // Added after the content, so a key that both name is still reported under its content file.
    for (const std::string_view key : game::texts::kAll)
        used.emplace(std::string(key.substr(1)), "the game's code");

    // A key lacking in two languages gives two faults, one for each table to complete.
    for (const auto& [key, where] : used) {
        for (const auto& l : languages) {
            if (!tables[l.code].count(key))
                faults.push_back(Line({where, ": the text \"@", key, "\" is in no table of ", l.name,
                                       " (strings/", l.code, ".json)"}));
        }
    }
    // The language listed first in the languages file is the reference for the slots below.
    const std::string& first = languages.front().code;
    for (const auto& l : languages) {
        const std::string file = Line({"strings/", l.code, ".json"});
        for (const auto& [key, text] : tables[l.code]) {
            if (!used.count(key))
                faults.push_back(Line({file, ": \"", key, "\" is a text no content or code shows"}));
            std::string why = UnfinishedText(text);
            // The first language's texts of content read as that language (the game's code puts a
            // few Latin words of its own, "Coins!", around its values).
            if (why.empty() && l.code == first && key.rfind("game.", 0) != 0) why = ForeignText(text);
            if (!why.empty()) faults.push_back(Line({file, ": \"", key, "\": the text ", why}));
            if (l.code == first) continue;
            const auto other = tables[first].find(key);
            // With no text in the first language there are no slots to compare; if the key is
            // used, the pass above has already reported the gap.
            if (other == tables[first].end()) continue;
            std::vector<std::string> mine = Strings::SlotsOf(text), theirs = Strings::SlotsOf(other->second);
            // Word order differs between languages, so only the sorted slots must agree: "{a} of
            // {b}" matches "{b}: {a}", but not "{a}" alone.
            std::sort(mine.begin(), mine.end());
            std::sort(theirs.begin(), theirs.end());
            if (mine != theirs)
                faults.push_back(Line({file, ": \"", key, "\" has the slots ", Joined(mine),
                                       " where strings/", first, ".json has ", Joined(theirs)}));
        }
    }
}

}  // namespace campus
