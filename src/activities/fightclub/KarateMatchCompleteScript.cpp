/*
 * Settles what a finished Fight Club match is worth, shows it and adds it to the player's wallet.
 * Start reads the outcome from the live KarateManager, so that match must still exist when the
 * screen starts. The two reward fields are shared state: Pay credits them, ShowReward prints them,
 * and the 2x event, heard only while the component is enabled, pays them again and doubles them.
 */
#include "activities/fightclub/KarateMatchCompleteScript.h"

#include <string>

#include "activities/fightclub/FightClubUIManager.h"
#include "activities/fightclub/KarateManager.h"
#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "mission/SceneNames.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "scene/Scenes.h"
#include "services/Data_Varnok.h"
#include "services/SoundController.h"
#include "ui/Text.h"

namespace game {

void KarateMatchCompleteScript::Start() {
    // Start runs once per showing of the scene, so the match pays once.
    animator = Owner().GetComponent<platform::Animator>();
    if (SoundController::instance(engine())) SoundController::instance(engine())->PlayGameCompleteSound();
    const KarateManager* match = KarateManager::Instance(engine());
    // A survival run replaces the set reward: 4 won rounds give 400 coins and 8 trophies, and no
    // wins give nothing. Otherwise, also when there is no match, the reward fields keep their
    // values.
    if (match && match->karateFightMode == KarateFightMode::SurvivalMode) {
        if (vsModeBtn) vsModeBtn->SetActive(true);
        wins = match->girl1Wins;
        _RewardCoins = wins * kCoinsPerWin;
        _RewardTrophies = wins * kTrophiesPerWin;
    } else if (survivalModeBtn) {
        survivalModeBtn->SetActive(true);
    }
    ShowReward();
    Pay();
}

void KarateMatchCompleteScript::Pay() const {
    Wallet wallet = PrefsHandler::CurrentWallet();
    wallet.AddCoins(_RewardCoins);
    wallet.AddTrophies(_RewardTrophies);
}

void KarateMatchCompleteScript::OnEnable() {
    Data_Varnok::Of(engine()).OnRewardCoins_2x.Add(this, &KarateMatchCompleteScript::GiveCoinsReward_2x);
}

void KarateMatchCompleteScript::OnDisable() {
    Data_Varnok::Of(engine()).OnRewardCoins_2x.Remove(this, &KarateMatchCompleteScript::GiveCoinsReward_2x);
}

// Pay comes before the doubling so that the amount shown equals the total paid. With 1000 already
// paid, this pays 1000 more and shows 2000; doubling first would pay 2000, 3000 in all.
void KarateMatchCompleteScript::GiveCoinsReward_2x() {
    Pay();
    // Doubling again and again must not wrap the shown reward negative.
    _RewardCoins = Wallet::SaturatingAdd(_RewardCoins, _RewardCoins);
    _RewardTrophies = Wallet::SaturatingAdd(_RewardTrophies, _RewardTrophies);
    ShowReward();
}

void KarateMatchCompleteScript::ShowReward() {
    if (_CoinsRewardText) _CoinsRewardText->text = std::to_string(_RewardCoins);
    if (_TrophiesRewardText) _TrophiesRewardText->text = std::to_string(_RewardTrophies);
}

// The number is stored before the scene opens because the Fight Club picks its mode from it.
// Without a match or its UI manager the choice is still stored, but no scene opens.
void KarateMatchCompleteScript::ChangeMode(int no) {
    PrefsHandler::CurrentLevel(no);
    const KarateManager* match = KarateManager::Instance(engine());
    if (match && match->uiManager) match->uiManager->OpenScene(engine().scenes().IndexOf(kFightClubScene));
}

void KarateMatchCompleteScript::DisablePreviousAnimator() {
    if (animator) animator->SetEnabled(false);
}

// wins and animator are not listed, as Start fills them in.
void KarateMatchCompleteScript::Describe(platform::TypeBuilder<KarateMatchCompleteScript>& t) {
    using S = KarateMatchCompleteScript;
    t.Field("_RewardCoins", &S::_RewardCoins);
    t.Field("_RewardTrophies", &S::_RewardTrophies);
    t.Field("_CoinsRewardText", &S::_CoinsRewardText);
    t.Field("_TrophiesRewardText", &S::_TrophiesRewardText);
    t.Field("vsModeBtn", &S::vsModeBtn);
    t.Field("survivalModeBtn", &S::survivalModeBtn);
    t.Method<&S::ChangeMode>("ChangeMode");
    t.Method<&S::DisablePreviousAnimator>("DisablePreviousAnimator");
}

}  // namespace game
