#pragma once
#include <map>
#include <string>
#include <string_view>

namespace platform {

// Input as a person gives it, owned by the engine: movement axes and held controls, set by the
// front end or the runner's bot, read by components.
class Input {
  public:
    float GetAxis(std::string_view name) const;        // "Horizontal", "Vertical": -1..1
    void SetAxis(std::string_view name, float value);  // clamped to -1..1
    bool GetButton(std::string_view name) const;
    void SetButton(std::string_view name, bool held);

  private:
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, bool, std::less<>> buttons_;
};

}  // namespace platform
