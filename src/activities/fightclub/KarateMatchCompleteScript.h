#pragma once
#include "core/Component.h"

namespace platform {
class Animator;
class SceneObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The Fight Club's complete screen: pays the match reward once when first shown (a survival run
// counts its won rounds), doubles it for a watched video, and offers the other variant.
class KarateMatchCompleteScript : public platform::Component {
  public:
    int _RewardCoins = 1000;
    int _RewardTrophies = 10;
    int wins = 0;
    platform::Text* _CoinsRewardText = nullptr;
    platform::Text* _TrophiesRewardText = nullptr;
    platform::SceneObject* vsModeBtn = nullptr;
    platform::SceneObject* survivalModeBtn = nullptr;
    platform::Animator* animator = nullptr;

    // 0 the rounds variant, 1 survival: stored, then the Fight Club loads again.
    void ChangeMode(int no);
    // The screen's own clip ends its entrance with this event.
    void DisablePreviousAnimator();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Describe(platform::TypeBuilder<KarateMatchCompleteScript>& t);

    static constexpr int kCoinsPerWin = 100;
    static constexpr int kTrophiesPerWin = 2;

  private:
    void GiveCoinsReward_2x();
    void ShowReward();
    // Adds the reward shown to the balances.
    void Pay() const;
};

}  // namespace game
