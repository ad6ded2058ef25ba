#include "screens/GameCompleteScript.h"

#include <string>

#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "progress/GameTexts.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "screens/GamePlayUIManager.h"
#include "services/Data_Varnok.h"
#include "services/SoundController.h"
#include "store/SettingsStore.h"
#include "ui/Text.h"

namespace game {

void GameCompleteScript::Start() {
    // Start runs once for the life of the scene, so the reward is paid once per level run.
    animator = Owner().GetComponent<platform::Animator>();
    if (SoundController::instance(engine())) SoundController::instance(engine())->PlayGameCompleteSound();
    ShowReward();
    Pay();
    ShowIfUnsaved();
}

void GameCompleteScript::Pay() const {
    Wallet wallet = PrefsHandler::CurrentWallet();
    wallet.AddCoins(_RewardCoins);
    wallet.AddTrophies(_RewardTrophies);
}

void GameCompleteScript::ShowIfUnsaved() {
    // Once a write of this level's progress has failed (a full disk), the store no longer holds
    // what the game shows: the screen says so instead of showing winnings the player does not
    // have. Outside a level (no HUD above it) any failed write of the run counts.
    const auto* hud = Owner().GetComponentInParent<GamePlayUIManager>();
    const GamePlayManager* level = hud ? hud->Level() : nullptr;
    const bool unsaved = level ? level->ProgressUnsavedThisLevel() : engine().Settings().FailedWrites() > 0;
    if (!unsaved) return;
    platform::Log::Error("GameComplete: the reward could not be saved");
    if (_CoinsRewardText) _CoinsRewardText->Show(texts::kUnsaved);
    if (_TrophiesRewardText) _TrophiesRewardText->Show(texts::kUnsaved);
}

void GameCompleteScript::OnEnable() {
    Data_Varnok::Of(engine()).OnRewardCoins_2x.Add(this, &GameCompleteScript::GiveCoinsReward_2x);
}

void GameCompleteScript::OnDisable() {
    Data_Varnok::Of(engine()).OnRewardCoins_2x.Remove(this, &GameCompleteScript::GiveCoinsReward_2x);
}

void GameCompleteScript::GiveCoinsReward_2x() {
    Pay();
    _RewardCoins = Wallet::SaturatingAdd(_RewardCoins, _RewardCoins);
    _RewardTrophies = Wallet::SaturatingAdd(_RewardTrophies, _RewardTrophies);
    ShowReward();
    ShowIfUnsaved();
}

void GameCompleteScript::DisablePreviousAnimator() {
    // Does nothing before Start has run or when the object has no Animator.
    if (animator) animator->SetEnabled(false);
}

void GameCompleteScript::ShowReward() {
    if (_CoinsRewardText) _CoinsRewardText->text = std::to_string(_RewardCoins);
    if (_TrophiesRewardText) _TrophiesRewardText->text = std::to_string(_RewardTrophies);
}

void GameCompleteScript::Describe(platform::TypeBuilder<GameCompleteScript>& t) {
    // The animator field is not registered; Start fills it from the owner.
    t.Field("_RewardCoins", &GameCompleteScript::_RewardCoins);
    t.Field("_RewardTrophies", &GameCompleteScript::_RewardTrophies);
    t.Field("_CoinsRewardText", &GameCompleteScript::_CoinsRewardText);
    t.Field("_TrophiesRewardText", &GameCompleteScript::_TrophiesRewardText);
    t.Method<&GameCompleteScript::GiveCoinsReward_2x>("GiveCoinsReward_2x");
    t.Method<&GameCompleteScript::DisablePreviousAnimator>("DisablePreviousAnimator");
}

}  // namespace game
