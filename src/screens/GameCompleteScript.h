#pragma once
#include "core/Component.h"
#include "progress/GameTexts.h"

namespace platform {
class Animator;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The completion screen: pays the level's reward the first time it is shown and pays it once more,
// doubled on screen, for each watched double-coins video (reward kind 3).
class GameCompleteScript : public platform::Component {
  public:
    // Shown in place of the winnings when progress could not be saved: "not saved".
    static constexpr std::string_view kUnsavedText = texts::kUnsaved;

    int _RewardCoins = 1000;
    int _RewardTrophies = 10;
    platform::Text* _CoinsRewardText = nullptr;
    platform::Text* _TrophiesRewardText = nullptr;
    // The screen's own entry animation; taken from its object before the first frame.
    platform::Animator* animator = nullptr;

    // Pays the shown winnings again, then doubles and shows them.
    void GiveCoinsReward_2x();
    // Stops the entry animation (authored events call it when the screen has settled).
    void DisablePreviousAnimator();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(platform::TypeBuilder<GameCompleteScript>& t);

  private:
    void ShowReward();
    // Adds the reward shown to the balances.
    void Pay() const;
    void ShowIfUnsaved();
};

}  // namespace game
