#include "input/Input.h"

#include <algorithm>
#include <map>
#include <string>

namespace platform {
namespace {

struct InputState {
    std::map<std::string, float, std::less<>> axes;
    std::map<std::string, bool, std::less<>> buttons;
};

InputState& State() {
    static InputState state;
    return state;
}

}  // namespace

float Input::GetAxis(std::string_view name) {
    const auto& axes = State().axes;
    const auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

void Input::SetAxis(std::string_view name, float value) {
    auto& axes = State().axes;
    const float v = std::clamp(value, -1.0f, 1.0f);
    if (auto it = axes.find(name); it != axes.end()) {
        it->second = v;
    } else {
        axes.emplace(std::string(name), v);
    }
}

bool Input::GetButton(std::string_view name) {
    const auto& buttons = State().buttons;
    const auto it = buttons.find(name);
    return it != buttons.end() && it->second;
}

void Input::SetButton(std::string_view name, bool held) {
    auto& buttons = State().buttons;
    if (auto it = buttons.find(name); it != buttons.end()) {
        it->second = held;
    } else {
        buttons.emplace(std::string(name), held);
    }
}

void Input::Reset() {
    State() = {};
}

}  // namespace platform
