#include "game/ComponentTypes.h"

#include "PlatformTypes.h"
#include "reflect/Reflection.h"

// Game component headers: mission, progress and characters
#include "characters/Footsteps.h"
#include "characters/GroundSurface.h"
#include "characters/MyCarController.h"
#include "characters/ParkingPoint.h"
#include "characters/PlayerController.h"
#include "mission/DelayStart.h"
#include "mission/FPSCounter.h"
#include "mission/GamePlayManager.h"
#include "mission/GenericActions.h"
#include "mission/LevelBasedParams.h"
#include "mission/SceneSwitch_Varnok.h"
#include "mission/TimeController.h"
#include "screens/AchievementsScript.h"
// (end of mission, progress and characters headers)

// Game component headers: player character, IK posing and outfits
#include "characters/AnimatorMasking.h"
#include "characters/IKAnimation.h"
#include "characters/OutfitColour.h"
#include "characters/PlayerCustomization.h"
#include "characters/SavedOutfit.h"
#include "mission/AnimatorDisablor.h"
#include "mission/MessageBehaviour.h"
#include "screens/OutfitShop.h"
// (end of player character headers)

// Game component headers: non-player characters
#include "characters/FriendOnCycleAI.h"
#include "characters/ShooterAI.h"
#include "characters/SimpleFollowingAI.h"
// (end of non-player characters headers)

// Game component headers: story
#include "story/ConversationHistory.h"
#include "story/CutSceneManager.h"
#include "story/DialoguesPoint.h"
#include "story/DialoguesSystem.h"
#include "story/GraduationSequence.h"
#include "story/Speaker.h"
// (end of story headers)

// Game component headers: screens and services
#include "screens/BalanceText.h"
#include "screens/GameCompleteScript.h"
#include "screens/GameOverScript.h"
#include "screens/GamePlayUIManager.h"
#include "screens/GoalArrow.h"
#include "screens/GraphicsSettings.h"
#include "screens/HistoryPanel.h"
#include "screens/LevelSelectionScript.h"
#include "screens/LoadingScript.h"
#include "screens/MenusManager.h"
#include "screens/ModeSelectionScript.h"
#include "screens/ReadingSettings.h"
#include "screens/SettingsScript.h"
#include "screens/SplashScript.h"
#include "screens/StepGoal.h"
#include "screens/StoreScript.h"
#include "services/ActivityMusic.h"
#include "services/AdsIds_Varnok.h"
#include "services/AdsManager_Varnok.h"
#include "services/CheckInternetPing_Varnok.h"
#include "services/Data_Varnok.h"
#include "services/DestroyAdsLoadPannel.h"
#include "services/GameLink2Handler.h"
#include "services/GameLink3Handler.h"
#include "services/IconLinkHandler.h"
#include "services/Permission_Call.h"
#include "services/RewardedAdsController.h"
#include "services/SelfCrossPromotionHandler.h"
#include "services/SoundController.h"
// (end of screens and services headers)

// Game component headers: mini-games (basketball, water gun, quiz, drag and drop)
#include "activities/basketball/BasketBall.h"
#include "activities/basketball/BasketBallMatch.h"
#include "activities/basketball/BasketBallPlayer.h"
#include "activities/dragdrop/DragNDrop.h"
#include "activities/quiz/Quiz.h"
#include "activities/watergun/WaterGunPlay.h"
// (end of mini-games headers)
// Game component headers: forms, typing and the online shop
#include "activities/Assignment.h"
#include "activities/FinancialAidFormFilling.h"
#include "activities/Interview.h"
#include "activities/OnlineSelling.h"
#include "activities/OnlineShop.h"
#include "activities/PosterDesigning.h"
#include "activities/PurchasingTasks.h"
// (end of forms, typing and online shop headers)

// Game component headers: the Fight Club
#include "activities/fightclub/FightClubUIManager.h"
#include "activities/fightclub/KarateKid.h"
#include "activities/fightclub/KarateKidEventCaller.h"
#include "activities/fightclub/KarateManager.h"
#include "activities/fightclub/KarateMatchCompleteScript.h"
// (end of the Fight Club headers)

namespace game {

void RegisterComponentTypes() {
    static const bool once = [] {
        platform::RegisterPlatformTypes();
        auto& r = platform::TypeRegistry::Instance();
        // Mission, progress and characters
        r.Register<game::PlayerController>("PlayerController");
        r.Register<game::Footsteps>("Footsteps");
        r.Register<game::GroundSurface>("GroundSurface");
        r.Register<game::FPSCounter>("FPSCounter");
        r.Register<game::TimeController>("TimeController");
        r.Register<game::GenericActions>("GenericActions");
        r.Register<game::DelayStart>("DelayStart");
        r.Register<game::SceneSwitch_Varnok>("SceneSwitch_Varnok");
        r.Register<game::LevelBasedParams>("LevelBasedParams");
        r.Register<game::GamePlayManager>("GamePlayManager");
        r.Register<game::AchievementsScript>("AchievementsScript");
        // Vehicles and parking
        r.Register<game::MyCarController>("MyCarController");
        r.Register<game::ParkingPoint>("ParkingPoint");
        // (end of mission, progress and characters)

        // Non-player characters
        r.Register<game::ShooterAI>("ShooterAI");
        r.Register<game::SimpleFollowingAI>("SimpleFollowingAI");
        r.Register<game::FriendOnCycleAI>("FriendOnCycleAI");
        // (end of non-player characters)

        // Story: conversations and cut scenes
        r.Register<game::DialoguesSystem>("DialoguesSystem");
        r.Register<game::DialoguesPoint>("DialoguesPoint");
        r.Register<game::Speaker>("Speaker");
        r.Register<game::ConversationHistory>("ConversationHistory");
        r.Register<game::CutSceneManager>("CutSceneManager");
        r.Register<game::GraduationSequence>("GraduationSequence");
        // (end of story)

        // Screens and services
        r.Register<game::GamePlayUIManager>("GamePlayUIManager");
        r.Register<game::BalanceText>("BalanceText");
        r.Register<game::GameCompleteScript>("GameCompleteScript");
        r.Register<game::GameOverScript>("GameOverScript");
        r.Register<game::LoadingScript>("LoadingScript");
        r.Register<game::SoundController>("SoundController");
        r.Register<game::ActivityMusic>("ActivityMusic");
        r.Register<game::SplashScript>("SplashScript");
        r.Register<game::MenusManager>("MenusManager");
        r.Register<game::ModeSelectionScript>("ModeSelectionScript");
        r.Register<game::LevelSelectionScript>("LevelSelectionScript");
        r.Register<game::SettingsScript>("SettingsScript");
        r.Register<game::ReadingSettings>("ReadingSettings");
        r.Register<game::HistoryPanel>("HistoryPanel");
        r.Register<game::GraphicsSettings>("GraphicsSettings");
        r.Register<game::StoreScript>("StoreScript");
        r.Register<game::Data_Varnok>("Data_Varnok");
        r.Register<game::RewardedAdsController>("RewardedAdsController");
        // Services: the ad networks, connectivity, permissions and the promotion panels.
        r.Register<game::AdsIds_Varnok>("AdsIds_Varnok");
        r.Register<game::AdsManager_Varnok>("AdsManager_Varnok");
        r.Register<game::DestroyAdsLoadPannel>("DestroyAdsLoadPannel");
        r.Register<game::CheckInternetPing_Varnok>("CheckInternetPing_Varnok");
        r.Register<game::Permission_Call>("Permission_Call");
        r.Register<game::SelfCrossPromotionHandler>("SelfCrossPromotionHandler");
        r.Register<game::IconLinkHandler>("IconLinkHandler");
        r.Register<game::GameLink2Handler>("GameLink2Handler");
        r.Register<game::GameLink3Handler>("GameLink3Handler");
        // (end of screens and services)
        // Player character, IK posing and outfits
        r.Register<game::IKAnimation>("IKAnimation");
        r.Register<game::AnimatorMasking>("AnimatorMasking");
        r.Register<game::PlayerCustomization>("PlayerCustomization");
        r.Register<game::OutfitColour>("OutfitColour");
        r.Register<game::SavedOutfit>("SavedOutfit");
        r.Register<game::StepGoal>("StepGoal");
        r.Register<game::GoalArrow>("GoalArrow");
        r.Register<game::MessageBehaviour>("MessageBehaviour");
        r.Register<game::AnimatorDisablor>("AnimatorDisablor");
        r.Register<game::OutfitShop>("OutfitShop");
        // (end of player character)

        // Mini-games: basketball, water gun, quiz, drag and drop
        r.Register<game::BasketBallMatch>("BasketBallMatch");
        r.Register<game::BasketBallPlayer>("BasketBallPlayer");
        r.Register<game::BasketBall>("BasketBall");
        r.Register<game::WaterGunPlay>("WaterGunPlay");
        r.Register<game::Quiz>("Quiz");
        r.Register<game::DragNDrop>("DragNDrop");
        // (end of mini-games)
        // Forms, typing and the online shop
        r.Register<game::Assignment>("Assignment");
        r.Register<game::FinancialAidFormFilling>("FinancialAidFormFilling");
        r.Register<game::Interview>("Interview");
        r.Register<game::PosterDesigning>("PosterDesigning");
        r.Register<game::OnlineShop>("OnlineShop");
        r.Register<game::PurchasingTasks>("PurchasingTasks");
        r.Register<game::OnlineSelling>("OnlineSelling");
        // (end of forms, typing and the online shop)

        // The Fight Club
        r.Register<game::KarateManager>("KarateManager");
        r.Register<game::KarateKid>("KarateKid");
        r.Register<game::KarateKidEventCaller>("KarateKidEventCaller");
        r.Register<game::FightClubUIManager>("FightClubUIManager");
        r.Register<game::KarateMatchCompleteScript>("KarateMatchCompleteScript");
        // (end of the Fight Club)
        (void)r;
        return true;
    }();
    (void)once;
}

}  // namespace game
