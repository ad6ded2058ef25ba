#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace campus {

// Screens are built from prefabs given their parameters, so no piece of UI is written twice: in one
// content document, a UI object with children of its own (one with a UiLayout) that is the same as
// another but for its names and values is a copy, and a fault naming both places. Prefab instances
// are no copies (that is the way to write the same thing twice), nor are single elements such as
// a title, nor the 3D world.
void CheckUiCopies(const std::string& file, const nlohmann::json& doc, std::vector<std::string>& faults);

}  // namespace campus
