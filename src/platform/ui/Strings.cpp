/*
 * Turns keys such as "@menu.play" into words of the current language and fills their named slots.
 * The tables load lazily: a lookup goes through LoadOnce, which reads the language list and then
 * one table per listed language, while Find searches only what is already in memory. Resolve tries
 * the current language and then the first listed one; Format resolves the slot values too before
 * filling them in. A change of language walks the scene from the engine's roots, so texts that
 * show a key take the new words.
 */
#include "ui/Strings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace platform {
namespace {

constexpr const char* kLanguagesFile = "languages.json";
constexpr const char* kFolder = "strings";

bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// Comments inside the JSON are accepted (the last argument of parse). A parse error is rethrown as
// std::runtime_error with the path in front, the type LoadOnce catches.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str(), nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// Visits inactive objects as well, so a hidden screen already holds the new words when it opens.
void LocalizeTree(SceneObject& o, Strings& strings) {
    if (auto* text = o.GetComponent<Text>()) text->Localize(strings);
    if (auto* field = o.GetComponent<InputField>()) field->Localize(strings);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) LocalizeTree(o.Child(i), strings);
}

}  // namespace

bool Strings::IsKey(std::string_view text) {
    // A lone "@" is no key: at least one character has to follow the mark.
    if (text.size() < 2 || text[0] != kKeyMark) return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!IsKeyChar(text[i])) return false;
    return true;
}

std::vector<std::string> Strings::SlotsOf(std::string_view text) {
    std::vector<std::string> slots;
    // The search resumes one past the opening brace, not past the closing one, so a stray brace
    // hides no slot: "{a {b}" first gives "a {b", refused for its space and brace, then "b".
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        const std::size_t end = text.find('}', at);
        if (end == std::string_view::npos) break;
        std::string name(text.substr(at + 1, end - at - 1));
        bool word = !name.empty();
        for (const char c : name) word = word && IsKeyChar(c);
        if (word && std::find(slots.begin(), slots.end(), name) == slots.end())
            slots.push_back(std::move(name));
    }
    return slots;
}

std::string Strings::Fill(std::string_view text, const Args& args) {
    std::string out(text);
    for (const auto& [name, value] : args) {
        const std::string slot = "{" + name + "}";
        // Continues behind the inserted value, so a value that contains its own slot ("{n}" filled
        // with "{n}!") is put in once and does not loop forever. Args are applied in order, so a
        // value holding the slot of a later arg has that filled as well.
        for (std::size_t at = out.find(slot); at != std::string::npos; at = out.find(slot, at + value.size()))
            out.replace(at, slot.size(), value);
    }
    return out;
}

Strings::Table Strings::ReadTable(const std::filesystem::path& file) {
    const nlohmann::json doc = ReadJson(file);
    if (!doc.is_object()) throw std::runtime_error(file.string() + ": a table is an object of key: text");
    Table table;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) throw std::runtime_error(file.string() + ": \"" + key + "\" is not a text");
        table.emplace(key, value.get<std::string>());
    }
    return table;
}

std::vector<Strings::LanguageInfo> Strings::ReadLanguages(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kLanguagesFile;
    const nlohmann::json doc = ReadJson(file);
    std::vector<LanguageInfo> out;
    // On a document that is not an object, find gives end(), so that case ends in the same error
    // as a missing list.
    const auto list = doc.find("languages");
    if (list == doc.end() || !list->is_array())
        throw std::runtime_error(file.string() + ": expected {\"languages\": [{\"code\", \"name\"}, …]}");
    for (const auto& l : *list) {
        if (!l.is_object() || !l.contains("code") || !l["code"].is_string() || !l.contains("name") ||
            !l["name"].is_string())
            throw std::runtime_error(file.string() + ": each language has a \"code\" and a \"name\"");
        out.push_back({l["code"].get<std::string>(), l["name"].get<std::string>()});
    }
    return out;
}

void Strings::SetContentRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // The next lookup reads from the new root. language_ is kept, so a language chosen earlier
    // stays chosen.
    loaded_ = false;
    languages_.clear();
    tables_.clear();
}

void Strings::LoadOnce() const {
    if (loaded_) return;
    // Set before reading, so a missing or broken folder is tried once, not at each lookup, until
    // SetContentRoot resets it.
    loaded_ = true;
    const std::filesystem::path folder = root_ / kFolder;
    std::error_code ec;
    if (root_.empty() || !std::filesystem::exists(folder / kLanguagesFile, ec)) return;
    try {
        languages_ = ReadLanguages(folder);
        // A table that fails ends the loop; the list and the tables read before it stay in use.
        for (const LanguageInfo& l : languages_) tables_[l.code] = ReadTable(folder / (l.code + ".json"));
    } catch (const std::runtime_error& e) {
        // The checker reports it; playing on shows the keys.
        Log::Error(std::string("Strings: ") + e.what());
    }
    // Reached after a failed table too, so the first listed language becomes current whenever the
    // list itself was read.
    if (language_.empty() && !languages_.empty()) language_ = languages_.front().code;
}

const std::vector<Strings::LanguageInfo>& Strings::Languages() const {
    LoadOnce();
    return languages_;
}

bool Strings::Knows(std::string_view code) const {
    for (const LanguageInfo& l : Languages())
        if (l.code == code) return true;
    return false;
}

const std::string& Strings::Language() const {
    LoadOnce();
    return language_;
}

bool Strings::SetLanguage(std::string_view code) {
    if (!Knows(code)) return false;
    // Knows has loaded the list by now, so language_ already holds the default; choosing it again
    // skips the walk over the scene.
    if (language_ == code) return true;
    language_ = std::string(code);
    Log::Info("Language changed");
    for (const auto& root : engine_.Roots()) Localize(*root);
    return true;
}

// Takes the key without its '@'. The result points into the table and lasts until SetContentRoot
// clears it; Resolve copies it at once.
const std::string* Strings::Find(const std::string& language, std::string_view key) const {
    const auto t = tables_.find(language);
    if (t == tables_.end()) return nullptr;
    const auto v = t->second.find(key);
    return v == t->second.end() ? nullptr : &v->second;
}

std::string Strings::Resolve(std::string_view keyOrText) const {
    if (!IsKey(keyOrText)) return std::string(keyOrText);
    LoadOnce();
    const std::string_view key = keyOrText.substr(1);
    if (const std::string* v = Find(language_, key)) return *v;
    if (!languages_.empty())
        if (const std::string* v = Find(languages_.front().code, key)) return *v;
    // A key found in neither table comes back with its mark, so the gap shows on screen.
    return std::string(keyOrText);
}

std::string Strings::Format(std::string_view keyOrText, const Args& args) const {
    Args resolved = args;
    // Values are resolved before filling: with {"item", "@item.hat"}, the slot {item} takes the
    // text of item.hat, while a plain value such as "12" passes unchanged.
    for (auto& [name, value] : resolved) value = Resolve(value);
    return Fill(Resolve(keyOrText), resolved);
}

void Strings::Localize(SceneObject& root) {
    LocalizeTree(root, *this);
}

}  // namespace platform
