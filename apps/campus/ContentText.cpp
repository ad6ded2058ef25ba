#include "ContentText.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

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
};

// Bound methods that put their text argument in front of the player.
constexpr std::string_view kShownArgMethods[] = {"ShowNotificationMsg", "SetCurrentTaskText"};

// Words, not a number or a prefab's parameter ("$label").
bool WrittenOut(std::string_view text) {
    if (text.empty() || text[0] == '$') return false;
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

class TextWalk {
  public:
    TextWalk(const std::string& file, std::vector<std::string>& faults) : file_(file), faults_(faults) {}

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
            const std::string& text = value.get_ref<const std::string&>();
            // A key's text is checked in its tables; words written out here would show in one
            // language only.
            if (platform::Strings::IsKey(text)) return;
            if (std::string why = UnfinishedText(text); !why.empty())
                faults_.push_back(file_ + ": " + where + ": the text " + why);
            else if (WrittenOut(text))
                faults_.push_back(file_ + ": " + where + ": the text \"" + text +
                                  "\" is written out: name it by a key of content/strings "
                                  "(scripts/move-texts-to-tables moves it)");
        }
    }

    const std::string& file_;
    std::vector<std::string>& faults_;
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

void CheckShownTexts(const std::string& file, const nlohmann::json& doc, std::vector<std::string>& faults) {
    TextWalk(file, faults).Node(doc, "", {}, 0);
}

}  // namespace campus
