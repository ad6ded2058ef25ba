#pragma once
#include <string_view>

namespace platform {

// Input as a person gives it: movement axes and held controls, set by the front end or the runner's
// bot, read by components.
class Input {
  public:
    static float GetAxis(std::string_view name);              // "Horizontal", "Vertical": -1..1
    static void SetAxis(std::string_view name, float value);  // clamped to -1..1
    static bool GetButton(std::string_view name);
    static void SetButton(std::string_view name, bool held);
    static void Reset();
};

}  // namespace platform
