#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// On a mini-game's screen: while the screen is on, the mini-games' piece plays in place of the
// campus's (a timed level's last seconds keep theirs), and the campus's comes back when it closes.
class ActivityMusic : public platform::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
    static void Describe(platform::TypeBuilder<ActivityMusic>& t);
};

}  // namespace game
