#pragma once
#include <string>
#include <vector>

namespace platform {

// Short on-screen messages the system shows over the game. Logged as "Toast: <text>" and kept for
// the HUD (and tests) to read.
class Toasts {
  public:
    static void Show(const std::string& text, bool longDuration = false);
    static const std::vector<std::string>& Shown();
    static void Clear();
};

}  // namespace platform
