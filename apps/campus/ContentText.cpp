#include "ContentText.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "ui/Strings.h"

namespace campus {
namespace {

// The words an author leaves where a text is still to be written. Matched without regard to case,
// anywhere in the text: none of them belongs in a finished line of this game.
constexpr std::string_view kPlaceholders[] = {"todo", "tbd",  "fixme", "placeholder", "lorem ipsum",
                                              "xxx",  "待定", "占位",  "待补充",      "待填写"};

// Where texts a player reads live: these fields of these component types, at any depth (a dialogue
// line sits in its record). A field left out is not checked: the game fills a Text without one,
// and a quiz question shown as a picture has no words.
struct ShownField {
    std::string_view type, field;
};
constexpr ShownField kShownFields[] = {
    {"Text", "text"},
    {"LevelBasedParams", "tasks"},
    {"Speaker", "dialogueString"},
    {"DialoguesSystem", "dialogueString"},
    {"DialoguesPoint", "dialogueString"},
    {"Quiz", "questionString"},
    {"PurchasingTasks", "itemName"},
    {"Assignment", "assignmentString"},
    {"LoadingScript", "tips"},
    {"InputField", "placeholder"},
    {"GraduationSequence", "captions"},
    {"KarateManager", "playerName"},
};

// Bound methods that put their text argument in front of the player.
constexpr std::string_view kShownArgMethods[] = {"ShowNotificationMsg", "SetCurrentTaskText"};

// Words, not a number or a sign.
bool WrittenOut(std::string_view text) {
    // A Latin letter, or the lead byte of a Chinese character (U+4000 to U+9FFF).
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0xE4 && byte <= 0xE9) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

bool IsShownField(std::string_view type, std::string_view field) {
    return std::any_of(std::begin(kShownFields), std::end(kShownFields),
                       [&](const ShownField& f) { return f.type == type && f.field == field; });
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string PointerStep(const std::string& key) {
    std::string out;
    for (const char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

constexpr int kMaxNesting = 64;  // as the loaders allow

bool IsParameterUse(const nlohmann::json& value) {
    if (!value.is_string()) return false;
    const auto& s = value.get_ref<const std::string&>();
    return s.size() > 1 && s[0] == '$' && s[1] != '$';
}

// Walks a document's shown texts and hands each to `sink` with its place.
class TextWalk {
  public:
    using Sink = std::function<void(const nlohmann::json& text, const std::string& where)>;
    using ShownParams = std::function<std::set<std::string>(const std::string& prefab)>;
    TextWalk(Sink sink, ShownParams shownParams)
        : sink_(std::move(sink)), shownParams_(std::move(shownParams)) {}

    void Node(const nlohmann::json& node, const std::string& where, std::string_view type, int depth) {
        if (depth > kMaxNesting) return;
        if (node.is_array()) {
            for (std::size_t i = 0; i < node.size(); ++i)
                Node(node[i], where + "/" + std::to_string(i), type, depth + 1);
            return;
        }
        if (!node.is_object()) return;
        // A component ("type") or a bound call ("method") starts a new scope.
        if (const auto t = node.find("type"); t != node.end() && t->is_string())
            type = t->get_ref<const std::string&>();
        if (const auto m = node.find("method"); m != node.end() && m->is_string()) {
            const auto& method = m->get_ref<const std::string&>();
            const auto arg = node.find("arg");
            if (arg != node.end() && arg->is_string() &&
                std::find(std::begin(kShownArgMethods), std::end(kShownArgMethods), method) !=
                    std::end(kShownArgMethods))
                Shown(*arg, where + "/arg");
        }
        // A prefab instance: the parameters its prefab shows are texts read here.
        const auto prefab = node.find("prefab");
        const auto params = node.find("params");
        if (shownParams_ && prefab != node.end() && prefab->is_string() && params != node.end() &&
            params->is_object()) {
            const std::set<std::string> shown = shownParams_(prefab->get<std::string>());
            for (const auto& [key, value] : params->items())
                if (shown.contains(key)) Shown(value, where + "/params/" + PointerStep(key));
        }
        for (const auto& [key, value] : node.items()) {
            const std::string at = where + "/" + PointerStep(key);
            if (IsShownField(type, key)) Shown(value, at);
            // A prefab override names its components by type: {"components": {"Text": {...}}}.
            if (key == "components" && value.is_object()) {
                for (const auto& [component, fields] : value.items())
                    Node(fields, at + "/" + PointerStep(component), component, depth + 2);
                continue;
            }
            Node(value, at, type, depth + 1);
        }
    }

  private:
    // A shown field: a text, or a list of them.
    void Shown(const nlohmann::json& value, const std::string& where, int depth = 0) {
        if (depth > kMaxNesting) return;
        if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i)
                Shown(value[i], where + "/" + std::to_string(i), depth + 1);
        } else if (value.is_string()) {
            sink_(value, where);
        }
    }

    Sink sink_;
    ShownParams shownParams_;
};

// The parameters each prefab shows: used as a shown text, or given on to a prefab inside it that
// shows them. Found once per prefab file.
class ShownParamsOf {
  public:
    explicit ShownParamsOf(PrefabReader read) : read_(std::move(read)) {}

    std::set<std::string> operator()(const std::string& prefab) {
        if (const auto it = found_.find(prefab); it != found_.end()) return it->second;
        std::set<std::string>& names = found_[prefab];  // empty while being found: a cycle ends here
        const nlohmann::json* doc = read_(prefab);
        if (!doc) return {};
        std::set<std::string> uses;
        TextWalk(
            [&](const nlohmann::json& text, const std::string&) {
                if (IsParameterUse(text)) uses.insert(text.get<std::string>().substr(1));
            },
            [this](const std::string& inner) { return (*this)(inner); })
            .Node(*doc, "", {}, 0);
        names = uses;
        return names;
    }

  private:
    PrefabReader read_;
    std::map<std::string, std::set<std::string>> found_;
};

}  // namespace

std::string UnfinishedText(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return "is empty";
    // A control character (a NUL cuts the line short on screen) is no part of a written line.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t' && c != '\r') || byte == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "U+%04X", byte);
            return std::string("holds the control character ") + code;
        }
    }
    const std::string lowered = Lowered(text);
    for (const std::string_view word : kPlaceholders) {
        if (const std::size_t at = lowered.find(word); at != std::string::npos)
            return "holds the placeholder \"" + std::string(text.substr(at, word.size())) + "\"";
    }
    return {};
}

std::string ForeignText(std::string_view text) {
    const auto latin = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto start = std::find_if(text.begin(), text.end(), latin);
    if (start == text.end()) return {};
    const auto end = std::find_if_not(start, text.end(), latin);
    return "reads as Latin, not Chinese: \"" + std::string(start, end) + "\"";
}

void CheckShownTexts(const std::string& file, const nlohmann::json& doc, std::vector<std::string>& faults,
                     const PrefabReader& prefabs) {
    ShownParamsOf shownParams(prefabs);
    TextWalk::ShownParams follow;
    if (prefabs) follow = [&](const std::string& prefab) { return shownParams(prefab); };
    TextWalk(
        [&](const nlohmann::json& value, const std::string& where) {
            if (IsParameterUse(value)) return;  // the instance gives it, and it is judged there
            const auto& text = value.get_ref<const std::string&>();
            // A key's words are judged in the string tables (ContentStrings).
            if (platform::Strings::IsKey(text)) return;
            std::string why = UnfinishedText(text);
            if (why.empty()) why = ForeignText(text);
            // Words written out here would show in one language only.
            if (why.empty() && WrittenOut(text))
                why = "\"" + text +
                      "\" is written out: name it by a key of content/strings "
                      "(scripts/move-texts-to-tables moves it)";
            if (!why.empty()) faults.push_back(file + ": " + where + ": the text " + why);
        },
        follow)
        .Node(doc, "", {}, 0);
}

}  // namespace campus
