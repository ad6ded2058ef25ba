/*
 * Finds UI subtrees written twice within one content document. CheckUiCopies hands the top-level
 * objects to a CopyWalk, which goes down through their children, reduces a UI object that has
 * children to a text of its shape, and looks that text up among the shapes met so far. The first
 * place with a shape is remembered; a later one becomes a fault naming both. The memory lasts for
 * one call, so copies in separate documents are not matched.
 */
#include "ContentCopies.h"

#include <map>
#include <nlohmann/json.hpp>

namespace campus {
namespace {

constexpr int kMaxNesting = 64;  // as the loaders allow

// An object's shape: its keys and the kinds of its values, names left out and numbers and texts
// all alike, so two copies placed and worded differently share it.
nlohmann::json Shape(const nlohmann::json& v, int depth) {
    if (depth > kMaxNesting) return nullptr;
    if (v.is_object()) {
        nlohmann::json out = nlohmann::json::object();
        // "name" is dropped at every depth, inside components too; any other extra key makes a
        // different shape.
        for (const auto& [key, value] : v.items())
            if (key != "name") out[key] = Shape(value, depth + 1);
        return out;
    }
    if (v.is_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(Shape(e, depth + 1));
        return out;
    }
    // [0, 0, 12] and [5, 1, 3] both become [0,0,0], while an array of another length still
    // differs.
    if (v.is_number()) return 0;
    if (v.is_string()) return "";
    // Booleans keep their value, so true and false give different shapes.
    return v;
}

bool IsUi(const nlohmann::json& object) {
    const auto components = object.find("components");
    if (components == object.end() || !components->is_array()) return false;
    for (const auto& c : *components) {
        const auto type = c.is_object() ? c.find("type") : c.end();
        if (type != c.end() && *type == "UiLayout") return true;
    }
    return false;
}

class CopyWalk {
  public:
    CopyWalk(const std::string& file, std::vector<std::string>& faults) : file_(file), faults_(faults) {}

    void Objects(const nlohmann::json& list, const std::string& where, int depth) {
        if (!list.is_array() || depth > kMaxNesting) return;
        for (std::size_t i = 0; i < list.size(); ++i)
            Object(list[i], where + "/" + std::to_string(i), depth + 1);
    }

  private:
    void Object(const nlohmann::json& o, const std::string& where, int depth) {
        // A prefab instance is skipped together with whatever is under it.
        if (!o.is_object() || o.contains("prefab")) return;
        const auto children = o.find("children");
        if (children == o.end() || !children->is_array()) return;
        if (IsUi(o) && !children->empty()) {
            // nlohmann::json keeps object keys sorted, so the order they were written in does not
            // change this text.
            const std::string shape = Shape(o, 0).dump();
            // The earliest place stays in the map, so a third copy is reported against the first,
            // not the second.
            const auto [first, added] = seen_.try_emplace(shape, where);
            if (!added)
                faults_.push_back(file_ + ": " + where + ": a copy of " + first->second +
                                  ": make both instances of one prefab, given what differs as parameters");
        }
        Objects(*children, where + "/children", depth);
    }

    const std::string& file_;
    std::vector<std::string>& faults_;
    std::map<std::string, std::string> seen_;  // shape -> the first place it stands
};

}  // namespace

void CheckUiCopies(const std::string& file, const nlohmann::json& doc, std::vector<std::string>& faults) {
    if (!doc.is_object()) return;
    if (const auto objects = doc.find("objects"); objects != doc.end())
        CopyWalk(file, faults).Objects(*objects, "/objects", 0);
}

}  // namespace campus
