#pragma once
#include <string>
#include <vector>

namespace platform {

// Short on-screen messages the system shows over the game, owned by the engine. Logged as
// "Toast: <text>" and kept for the HUD (and tests) to read.
class Toasts {
  public:
    void Show(const std::string& text, bool longDuration = false);
    const std::vector<std::string>& Shown() const { return shown_; }
    void Clear() { shown_.clear(); }

  private:
    std::vector<std::string> shown_;
};

}  // namespace platform
