#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace campus {

// Why a text a player reads is unfinished: "is empty" (nothing but spaces counts as empty) or
// "holds the placeholder \"TODO\""; empty when the text is finished.
std::string UnfinishedText(std::string_view text);

// The unfinished texts a player would read in one content document (a scene, prefab or level
// file), each fault naming `file` and the JSON place: a Text component's text, a level's tasks,
// dialogue lines, activity texts, and the text bound to a notification or the task line.
// A Text the game writes while playing (a clock, a counter, a message box) leaves "text" out; one
// that writes it, even as "", is a label the player reads and must be finished.
void CheckShownTexts(const std::string& file, const nlohmann::json& doc, std::vector<std::string>& faults);

}  // namespace campus
