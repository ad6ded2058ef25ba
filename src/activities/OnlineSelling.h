#pragma once
#include <vector>

#include "mission/LevelActivity.h"

namespace platform {
class SceneObject;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// The get-coins screen: coins for watched videos. The single pack pays each video; packs 1, 2 and
// 3 pay on every second, third and fourth video, their progress kept in the store. Its coin counter
// is a BalanceText, which follows the payments by itself.
class OnlineSelling : public LevelActivity {
  public:
    std::vector<platform::Text*> videoCounterTexts;  // packs 1, 2, 3
    platform::SceneObject* watchVideosPanel = nullptr;

    // The video buttons pass the reward kind: 1 (1000 coins), 2, 5 or 6 (the packs).
    void WatchVideoForCoins(int adType);
    void OnlineSellingScreenBtnClicked(int no);

    void RewardCoins1000();
    void RewardPack1();
    void RewardPack2();
    void RewardPack3();

    // On the HUD, outside any level: it takes part in the level's pause and failure while enabled.
    platform::SceneObject* ActivityScreen() const override { return watchVideosPanel; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(platform::TypeBuilder<OnlineSelling>& t);

  private:
    void PayCoins(int value);
    // One more video of pack `pack` (0..2), which pays `coins` on its `videos`-th video.
    void CountPackVideo(int pack, int videos, int coins);
};

}  // namespace game
