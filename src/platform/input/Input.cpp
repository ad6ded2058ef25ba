/*
 * Stores named axis and button values, each of which holds until the next write; a name that was
 * never set reads as 0 or not held. Lookups take the string_view as it is because the maps compare
 * with std::less<>, so a std::string is built only when a name is first stored.
 */
#include "input/Input.h"

#include <algorithm>

namespace platform {

float Input::GetAxis(std::string_view name) const {
    const auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::SetAxis(std::string_view name, float value) {
    const float v = std::clamp(value, -1.0f, 1.0f);
    // Found first, so a steady frame that sets the same axis again allocates nothing.
    if (auto it = axes_.find(name); it != axes_.end()) {
        it->second = v;
    } else {
        axes_.emplace(std::string(name), v);
    }
}

bool Input::GetButton(std::string_view name) const {
    const auto it = buttons_.find(name);
    return it != buttons_.end() && it->second;
}

void Input::SetButton(std::string_view name, bool held) {
    if (auto it = buttons_.find(name); it != buttons_.end()) {
        it->second = held;
    } else {
        buttons_.emplace(std::string(name), held);
    }
}

}  // namespace platform
