#pragma once
#include <map>
#include <string>

namespace platform {

// The system's runtime permissions. A desktop has none to ask for: every request is granted and
// logged, unless a test or the runner sets another answer for a permission.
class Permissions {
  public:
    enum class State { Denied = 0, Granted = 1, ShouldAsk = 2 };

    // Answers at once.
    State Request(const std::string& permission);
    void SetAnswer(const std::string& permission, State state) { answers_[permission] = state; }

    static const char* Name(State state);

  private:
    std::map<std::string, State> answers_;
};

}  // namespace platform
