/*
 * Pays 1000 coins for a watched video while the store is enabled. The button records the video's
 * kind and asks for the video; the payment comes back later through the OnRewardCoins_1000 event,
 * which this component hears only between OnEnable and OnDisable.
 */
#include "screens/StoreScript.h"

#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "screens/MenusManager.h"
#include "services/Data_Varnok.h"
#include "services/RewardedAdsController.h"

namespace game {

void StoreScript::OnEnable() {
    Data_Varnok::Of(engine()).OnRewardCoins_1000.Add(this, &StoreScript::RewardCoins1000);
}

void StoreScript::OnDisable() {
    Data_Varnok::Of(engine()).OnRewardCoins_1000.Remove(this, &StoreScript::RewardCoins1000);
}

void StoreScript::RewardCoins1000() {
    // Without a live MenusManager the coins go straight to the current wallet, so the reward is
    // still paid.
    if (MenusManager::instance(engine())) {
        MenusManager::instance(engine())->GiveCoinsReward_1000();
    } else {
        PrefsHandler::CurrentWallet().AddCoins(1000);
    }
}

void StoreScript::WatchVideoForCoins() {
    MenusManager::ClickSound(engine());
    // Set before the video is asked for: AdsManager_Varnok::ShowRewardedPrimary copies AdType when
    // it shows the video.
    Data_Varnok::Of(engine()).AdType = 1;
    if (RewardedAdsController::Instance(engine()))
        RewardedAdsController::Instance(engine())->ShowRewardedAd();
}

void StoreScript::Describe(platform::TypeBuilder<StoreScript>& t) {
    t.Method<&StoreScript::RewardCoins1000>("RewardCoins1000");
    t.Method<&StoreScript::WatchVideoForCoins>("WatchVideoForCoins");
}

}  // namespace game
