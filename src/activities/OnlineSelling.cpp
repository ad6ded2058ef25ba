/*
 * Pays coins for rewarded videos. Asking for a video only records its kind and calls the ad
 * controller; payment is made by the four reward handlers, which listen to the Data_Varnok events
 * while the screen is enabled. The single reward pays at once, while the pack handlers share
 * CountPackVideo, which keeps each pack's progress in PrefsHandler and pays when the pack is full.
 */
#include "activities/OnlineSelling.h"

#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "screens/MenusManager.h"
#include "services/Data_Varnok.h"
#include "services/RewardedAdsController.h"
#include "ui/Text.h"

namespace game {

namespace {

// A reader and a writer for one stored counter. Both share one overloaded name, and the pointer
// types of these fields pick the right overload.
struct Pack {
    int (*get)();
    void (*set)(int);
};
constexpr Pack kPacks[] = {{&PrefsHandler::VideoPack1Counter, &PrefsHandler::VideoPack1Counter},
                           {&PrefsHandler::VideoPack2Counter, &PrefsHandler::VideoPack2Counter},
                           {&PrefsHandler::VideoPack3Counter, &PrefsHandler::VideoPack3Counter}};

}  // namespace

// Each Add is undone by the same pair in OnDisable; registration with the level is not, and is
// repeated on each enable.
void OnlineSelling::OnEnable() {
    Data_Varnok::Of(engine()).OnRewardCoins_1000.Add(this, &OnlineSelling::RewardCoins1000);
    Data_Varnok::Of(engine()).OnRewardCoins_3000.Add(this, &OnlineSelling::RewardPack1);
    Data_Varnok::Of(engine()).OnRewardCoins_5000.Add(this, &OnlineSelling::RewardPack2);
    Data_Varnok::Of(engine()).OnRewardCoins_10000.Add(this, &OnlineSelling::RewardPack3);
    if (GamePlayManager* manager = Level()) manager->RegisterActivity(*this);
}

void OnlineSelling::OnDisable() {
    Data_Varnok::Of(engine()).OnRewardCoins_1000.Remove(this, &OnlineSelling::RewardCoins1000);
    Data_Varnok::Of(engine()).OnRewardCoins_3000.Remove(this, &OnlineSelling::RewardPack1);
    Data_Varnok::Of(engine()).OnRewardCoins_5000.Remove(this, &OnlineSelling::RewardPack2);
    Data_Varnok::Of(engine()).OnRewardCoins_10000.Remove(this, &OnlineSelling::RewardPack3);
}

void OnlineSelling::OnDestroy() {
    // Not on disable: a pause that closes the panel must still reach it on resume.
    if (GamePlayManager* manager = Level()) manager->UnregisterActivity(*this);
}

void OnlineSelling::WatchVideoForCoins(int adType) {
    Data_Varnok::Of(engine()).AdType = adType;
    // Without a controller no video is shown, though the kind has already been stored.
    if (RewardedAdsController::Instance(engine()))
        RewardedAdsController::Instance(engine())->ShowRewardedAd();
}

void OnlineSelling::OnlineSellingScreenBtnClicked(int no) {
    MenusManager::ClickSound(engine());
    if (watchVideosPanel) watchVideosPanel->SetActive(no == 0);
}

void OnlineSelling::RewardCoins1000() {
    PayCoins(1000);
}
void OnlineSelling::RewardPack1() {
    CountPackVideo(0, 2, 3000);
}
void OnlineSelling::RewardPack2() {
    CountPackVideo(1, 3, 5000);
}
void OnlineSelling::RewardPack3() {
    CountPackVideo(2, 4, 10000);
}

// For pack 0 with 2 videos, a count of 0 is stored as 1 and shows "1/2"; the next call finds 1 >=
// 1, pays 3000 and stores 0, showing "0/2".
void OnlineSelling::CountPackVideo(int pack, int videos, int coins) {
    const Pack& p = kPacks[pack];
    int counter = p.get();
    // A stored count past the paying one (an older or edited store) pays at once instead of never.
    if (counter >= videos - 1) {
        PayCoins(coins);
        counter = 0;
    } else {
        ++counter;
    }
    p.set(counter);
    // A missing label is skipped; by then the count is stored and any coins are paid.
    if (pack < static_cast<int>(videoCounterTexts.size()) &&
        videoCounterTexts[static_cast<std::size_t>(pack)])
        videoCounterTexts[static_cast<std::size_t>(pack)]->text =
            std::to_string(counter) + "/" + std::to_string(videos);
}

void OnlineSelling::PayCoins(int value) {
    PrefsHandler::CurrentWallet().AddCoins(value);
}

void OnlineSelling::Describe(platform::TypeBuilder<OnlineSelling>& t) {
    t.Field("videoCounterTexts", &OnlineSelling::videoCounterTexts);
    t.Field("watchVideosPanel", &OnlineSelling::watchVideosPanel);
    t.Method<&OnlineSelling::WatchVideoForCoins>("WatchVideoForCoins");
    t.Method<&OnlineSelling::OnlineSellingScreenBtnClicked>("OnlineSellingScreenBtnClicked");
}

}  // namespace game
