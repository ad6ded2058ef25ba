#pragma once
#include <string>

#include "core/Component.h"

namespace platform {
class Animator;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Sits on the object holding a fighter's alternative models as children. On the opponent's side it
// picks the model that fights: at random once in a rounds match (never the last child), the next
// one in child order each time it is switched on in a survival run.
class KarateKid : public platform::Component {
  public:
    bool isPlayer = false;
    int girlIndex = 0;
    platform::Animator* girlAnimator = nullptr;

    void PlayGirlAnimation(const std::string& animationName);

    void OnEnable() override;
    void Start() override;
    static void Describe(platform::TypeBuilder<KarateKid>& t);

  private:
    void Show(int index);
};

}  // namespace game
