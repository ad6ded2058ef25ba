#pragma once
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace campus {

// Why a text a player reads is unfinished: "is empty" (nothing but spaces counts as empty) or
// "holds the placeholder \"TODO\""; empty when the text is finished.
std::string UnfinishedText(std::string_view text);

// Why a finished text a player reads does not read as Chinese: it holds a Latin word ("reads as
// Latin: \"Play\""); empty when it does. Digits, signs and punctuation belong to Chinese text too.
std::string ForeignText(std::string_view text);

// A prefab file's document by its content path ("prefabs/ui/button.json"); null when it cannot be read.
using PrefabReader = std::function<const nlohmann::json*(const std::string& path)>;

// The unfinished texts a player would read in one content document (a scene, prefab or level
// file), each fault naming `file` and the JSON place: a Text component's text, a level's tasks,
// dialogue lines, activity texts, and the text bound to a notification or the task line.
// A Text the game writes while playing (a clock, a counter, a message box) leaves "text" out; one
// that writes it, even as "", is a label the player reads and must be finished.
// A text that does not read as Chinese is a fault too. A prefab instance's parameters that the
// prefab shows (a button's "label", a panel's "title") are texts read where the instance gives them;
// `prefabs` finds the prefab files, and without it parameters are not followed.
void CheckShownTexts(const std::string& file, const nlohmann::json& doc, std::vector<std::string>& faults,
                     const PrefabReader& prefabs = {});

}  // namespace campus
