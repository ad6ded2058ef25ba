#pragma once
#include <string_view>

namespace platform {

class Animator;

// The state an animator is entering or leaving.
struct StateInfo {
    int layer = 0;
    int state = 0;
    std::string_view name;
};

// Implemented by components that a controller's states name in their "behaviours": the animator
// on the same object calls them once when such a state is entered and once when it is left.
class StateBehaviour {
  public:
    virtual void OnStateEnter(Animator& /*animator*/, const StateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const StateInfo& /*state*/) {}

  protected:
    StateBehaviour() = default;
    StateBehaviour(const StateBehaviour&) = default;
    StateBehaviour& operator=(const StateBehaviour&) = default;
    virtual ~StateBehaviour() = default;
};

}  // namespace platform
