/*
 * Runs a whole match: round intros, the pushing contest, knock-outs, the score and the final
 * result. An intro ends by showing the grab button, whose click starts the contest; taps then
 * raise the progress while physics steps lower it, until one side is knocked out. The knock-out
 * sets the fighters' triggers, and RoundEnd, called from outside, resets the bar and checks for a
 * winner. The next round begins with another StartRound call, which is refused once the match has
 * ended. winnerName, written by the knock-outs, steers the following intro, the camera and the
 * result.
 */
#include "activities/fightclub/KarateManager.h"

#include <cstddef>
#include <stdexcept>

#include "activities/fightclub/FightClubUIManager.h"
#include "activities/fightclub/KarateKidEventCaller.h"
#include "analytics/Analytics.h"
#include "anim/Animator.h"
#include "audio/AudioClip.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/SoundCues.h"
#include "characters/IKAnimation.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "kit/CameraShake.h"
#include "progress/GameTexts.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "services/SoundController.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace game {

namespace {

constexpr std::uint32_t Fnv1a(std::string_view s) {
    std::uint32_t h = 2166136261u;
    // The cast keeps characters above 127 from being sign-extended into the hash; the
    // multiplication wraps, which is well defined for unsigned values.
    for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

constexpr KarateManager::TriggerName Named(std::string_view name) {
    return {name, Fnv1a(name)};
}

void SetActive(platform::SceneObject* o, bool value) {
    if (o) o->SetActive(value);
}

}  // namespace

// Available from Awake until OnDestroy; callers test the result for null.
KarateManager* KarateManager::Instance(const platform::Engine& engine) {
    return engine.published().Get<KarateManager>();
}
const KarateManager::TriggerName KarateManager::Idle = Named("Idle");
const KarateManager::TriggerName KarateManager::Grab = Named("Grab");
const KarateManager::TriggerName KarateManager::PushDown = Named("PushDown");
const KarateManager::TriggerName KarateManager::GetDown = Named("GetDown");
const KarateManager::TriggerName KarateManager::KarateGreet = Named("KarateGreet");

// ---- scene start ------------------------------------------------------------------------------
void KarateManager::Awake() {
    // Published before the fighter containers wake below, because their components look this
    // object up and read its mode as they start.
    engine().published().Publish(*this, true);
    // The scene is the match: it plays (and may be paused) from its first frame.
    state_.Start();
    // Any stored number is kept as it is: only RoundsMode and SurvivalMode are asked for by name.
    karateFightMode = static_cast<KarateFightMode>(PrefsHandler::CurrentLevel());
    // The fighters start after the match is set up: their containers wake here.
    SetActive(player.playerParent, true);
    SetActive(opponent.playerParent, true);
    platform::Engine& engine = Owner().engine();
    // With sound off the listener is paused here, and the pause screen leaves it that way on
    // resume.
    if (!PrefsHandler::GetBool(PrefsHandler::soundString)) engine.audio().SetPaused(true);
    if (SoundController* sound = SoundController::instance(engine)) {
        sound->MuteMainMenuBackgroundMusic();
        if (sound->fightClubBackgroundMusic)
            sound->PlayFightClubBackgroundMusic();
        else
            sound->PlayGamePlayBackgroundMusic();
        // Lowered after the music has been started, so the fight sounds stand out over it.
        if (sound->_gamePlayBgAudioSource) sound->_gamePlayBgAudioSource->volume = 0.2f;
        GAProgressEvent(static_cast<int>(platform::Analytics::Progression::Start));
    }
}

void KarateManager::OnDestroy() {
    engine().published().Withdraw(*this);
}

// RoundIntro subtracts 1 from the unsigned size of this list; an empty list would wrap around to a
// huge index.
void KarateManager::CheckAuthored(const KarateManager& m) {
    if (m.fightingRounds.empty()) throw std::runtime_error("fightingRounds needs at least one round");
}

// ---- rounds -----------------------------------------------------------------------------------
bool KarateManager::PauseMatch() {
    // The state is asked first, so a refused pause leaves the contest running and tells the caller
    // to show no pause screen.
    if (!state_.Pause()) return false;
    PauseProgressionCalculation();
    return true;
}

bool KarateManager::ResumeMatch() {
    if (!state_.Resume()) return false;
    // Brings back a contest that was under way; during an intro or after a knock-out there is none
    // and this does nothing.
    ResumeProgression();
    return true;
}

void KarateManager::StartMatch() {
    // Both fighter models can send this event, and a second call would start a second intro
    // running beside the first.
    if (isMatchStarted) return;
    isMatchStarted = true;
    StartRound();
}

void KarateManager::StartRound() {
    if (isMatchEnded) return;
    StartRoutine(RoundIntro());
}

// Timed sequence. The first round goes straight to the prompts; later rounds first spend 3 s on
// bringing the fallen fighter back. After that, a rounds match needs 4 s until the grab button
// appears and a survival run 2 s.
platform::Routine KarateManager::RoundIntro() {
    if (roundNo > 0) {
        // The fighter who fell leaves for a moment and comes back on its feet.
        const bool playerWon = winnerName == "player";
        platform::Animator* fallen = playerWon ? opponent.playerAnimator : player.playerAnimator;
        platform::Animator* winner = playerWon ? player.playerAnimator : opponent.playerAnimator;
        PlayCameraAnimation(playerWon ? "BackToDefault1" : "BackToDefault2");
        platform::SceneObject* container = nullptr;
        if (fallen) {
            if (auto* caller = fallen->Owner().GetComponent<KarateKidEventCaller>())
                caller->HideFallenParticles();
            // The parent is switched rather than the model itself, because the component that
            // picks the opponent's model sits there and reacts to being enabled.
            container = fallen->Owner().Parent();
        }
        SetActive(container, false);
        co_await platform::Wait(0.5);
        SetActive(container, true);  // in survival this brings in the next opponent
        // The animators are read again after the switch, since in survival the opponent's has just
        // been replaced. The saved winner stays valid: a survival run gets here only after the
        // player has won.
        for (platform::Animator* fighter : {player.playerAnimator, opponent.playerAnimator}) {
            if (!fighter) continue;
            if (auto* ik = fighter->Owner().GetComponent<IKAnimation>()) ik->lookAtWeight = 1;
        }
        SetFighterTrigger(winner, Idle);
        co_await platform::Wait(2.5);
        SetFighterTrigger(winner, KarateGreet);
    }
    // Cleared only after the return sequence, so a late round-end event from the previous round is
    // still ignored during it.
    isRoundEnded = false;
    const std::size_t last = fightingRounds.size() - 1;  // never empty: a load fault otherwise
    // The index is capped, so further rounds reuse the last entry. With 3 entries the rounds use
    // 0, 1, 2, 2 and so on.
    const FightRound& round = fightingRounds[std::min(static_cast<std::size_t>(roundNo), last)];
    if (IsRoundsMode()) {
        // Replaces whatever decay was set before, including a value from SetDecVal.
        defaultDecValue = round.difficultyValue;
        if (roundNoTextImage) roundNoTextImage->sprite = round.roundNoSprite;
        Restart(roundNoTextImage);
        PlaySoundEffect(round.roundNoSound);
        co_await platform::Wait(2.0);
    } else {
        // The decay is negative, so subtracting makes it stronger. It builds up in the field
        // itself and carries over from round to round.
        defaultDecValue -= kSurvivalDecayStep;  // every round pushes harder, the first included
    }
    Restart(fightTextImage);
    PlaySoundEffect(fightSound);
    co_await platform::Wait(2.0);
    EnableGrabBtn();
}

void KarateManager::RoundEnd() {
    if (isRoundEnded) return;
    isRoundEnded = true;
    StartRoutine(RoundEndSequence());
}

// Timed sequence that scores the round 2 s after the K.O. prompt. It does not start the next
// round; that takes a separate StartRound call.
platform::Routine KarateManager::RoundEndSequence() {
    ResetSettings();
    Restart(koTextImage);
    PlaySoundEffect(koSound);
    co_await platform::Wait(2.0);
    // Stops at the last entry, which further rounds then repeat.
    if (roundNo < static_cast<int>(fightingRounds.size()) - 1) ++roundNo;
    if (!IsThereAWinner().empty()) {
        // Set before the end sequence starts, so that StartRound refuses any round requested from
        // now on.
        isMatchEnded = true;
        StartRoutine(MatchEndSequence());
    }
}

// Judges by the win counts alone; an empty string means the match goes on.
std::string KarateManager::IsThereAWinner() const {
    if (IsRoundsMode()) {
        if (girl1Wins >= kWinsToWinRounds) return "player";
        if (girl2Wins >= kWinsToWinRounds) return "opponent";
        return {};
    }
    // Survival ends at the first lost round; the player never takes the match.
    return girl2Wins >= 1 ? "opponent" : std::string();
}

void KarateManager::MatchEnded() {
    StartRoutine(MatchEndSequence());
}

platform::Routine KarateManager::MatchEndSequence() {
    // playerWon selects the pose and the result sprite, won selects the screen. A survival run
    // that ends in a knock-out of the player therefore shows the loser sprite and the opponent's
    // pose, but still opens the complete screen.
    const bool playerWon = winnerName == "player";
    // The match ends once: a second end (or one over a paused match) shows nothing more.
    const bool won = !IsRoundsMode() || playerWon;
    // A win is recorded in two steps, here and after the waits, while a loss is recorded at once
    // and merely has its screen delayed by 1.5 s.
    if (!(won ? state_.BeginCompletion() : state_.Fail())) co_return;
    if (resultTextImage) resultTextImage->sprite = playerWon ? winnerTextSprite : loserTextSprite;
    KaratePlayer& winner = playerWon ? player : opponent;
    if (winner.playerAnimator) winner.playerAnimator->Play("Happy");
    SetActive(winner.winnerImage, true);
    co_await platform::Wait(0.5);
    if (resultTextImage) resultTextImage->Owner().SetActive(true);
    co_await platform::Wait(1.0);
    platform::Log::Info(std::string("KarateMatchEnded ") + (playerWon ? "player" : "opponent"));
    // A survival run always ends on the complete screen: its reward counts the rounds won.
    if (won) {
        // If the state refuses to finish, neither the screen nor the analytics event follows.
        if (!state_.FinishCompletion()) co_return;
        if (uiManager) uiManager->ShowGameCompleteScreen();
        GAProgressEvent(static_cast<int>(platform::Analytics::Progression::Complete));
    } else {
        if (uiManager) uiManager->ShowGameOverScreen();
        GAProgressEvent(static_cast<int>(platform::Analytics::Progression::Fail));
    }
}

// Puts the contest back to its middle: 50 is half of the 100 that GrabBtnClicked passes as the
// maximum.
void KarateManager::ResetSettings() {
    SetBarValue(0.5f);
    currentProgress = 50;
    SetActive(powerUpBtn, false);
}

// ---- the pushing contest ----------------------------------------------------------------------
void KarateManager::GrabBtnClicked() {
    // Hidden first, so one intro gives one contest.
    SetActive(grabBtn, false);
    SetFighterTrigger(player.playerAnimator, Grab);
    SetFighterTrigger(opponent.playerAnimator, Grab);
    StartProgression(100);
}

void KarateManager::AddPower() {
    // Taps count only while the contest is running, so those made during a pause or after a
    // knock-out are lost.
    if (_startProgress && currentProgress > 0) UpdateProgression(defaultIncValue);
}

// The two flags differ: _startProgress means the progress moves now, _isProgressionStarted means a
// contest exists. A pause clears just the first, which is how ResumeProgression knows whether
// there is something to resume.
void KarateManager::StartProgression(float value) {
    currentProgress = 50;
    maxProgress = value;
    _startProgress = true;
    _isProgressionStarted = true;
    SetBarShown(true);
    PushingEffect(true);
    PlayCameraAnimation("CameraShakeLoop");
}

// Decay is applied per physics step, not per frame, so its speed does not depend on the frame
// rate.
void KarateManager::FixedUpdate() {
    if (!_startProgress) return;
    UpdateProgression(defaultDecValue);
    if (currentProgress < kPlayerDownBelow) {
        // Stopped and set to 0 before closing, so both tests in AddPower fail from here on.
        _startProgress = false;
        currentProgress = 0;
        CloseProgression();
    }
}

// value is a fraction of maxProgress, and the bar moves by the same fraction. With a maximum of
// 100, a tap of 0.05 takes the progress from 50 to 55 and the bar from 0.5 to 0.55.
void KarateManager::UpdateProgression(float value) {
    const float M = maxProgress;
    const float d = M * value;
    if (value < 0) {
        // A decaying step never knocks anyone out here; the physics step tests the floor.
        currentProgress += d + M * exponentValue;
        // exponentValue is added to the decay. With a maximum of 100, value -0.01 and
        // exponentValue -0.002, the progress goes from 50 to 48.8 and the bar from 0.5 to 0.488; a
        // positive exponentValue would soften the decay.
        SetBarValue(BarValue() + value + exponentValue);
        return;
    }
    // A step that would reach or pass the maximum lands exactly on it: from 97 a step of 5 gives
    // 100, not 102.
    if (currentProgress < M - d) {
        currentProgress += d;
        SetBarValue(BarValue() + value);
    } else if (currentProgress < M) {
        currentProgress = M;
        SetBarValue(1);
    }
    if (currentProgress >= kKnockOutProgress) {
        // The contest is shut down before the win is counted, so a further tap cannot score the
        // same knock-out twice.
        PauseProgression();
        KnockOutTheOpponent();
    }
}

// Ends the contest as a loss for the player. The win counterpart is PauseProgression, which leaves
// the knock-out to its caller.
void KarateManager::CloseProgression() {
    _startProgress = false;
    _isProgressionStarted = false;
    SetBarShown(false);
    KnockOutThePlayer();
    PushingEffect(false);
    PlayCameraAnimation("Default");
}

// Despite its name this ends the contest for good: it clears _isProgressionStarted too, so
// ResumeProgression will not bring it back. PauseProgressionCalculation is the one that can be
// resumed.
void KarateManager::PauseProgression() {
    SetBarShown(false);
    _startProgress = false;
    _isProgressionStarted = false;
    PushingEffect(false);
    PlayCameraAnimation("Default");
}

// Leaves _isProgressionStarted and the current progress alone, so the contest continues from the
// same point after the pause.
void KarateManager::PauseProgressionCalculation() {
    if (!_startProgress) return;
    SetBarShown(false);
    _startProgress = false;
}

void KarateManager::ResumeProgression() {
    if (!_isProgressionStarted) return;
    SetBarShown(true);
    _startProgress = true;
}

// In a rounds match the next intro overwrites this; in survival it becomes the base that the next
// round makes stronger.
void KarateManager::SetDecVal(float value) {
    defaultDecValue = value;
}

// Sets the share of the maximum that one tap adds; the round intros do not change it.
void KarateManager::SetIncValue(float value) {
    defaultIncValue = value;
}

// Counts the win and starts the fall, but leaves the end of the round to a later RoundEnd call.
// winnerName is set before the triggers because the camera move and the next intro read it.
void KarateManager::KnockOutTheOpponent() {
    ++girl1Wins;
    winnerName = "player";
    if (player.winsCounter)
        player.winsCounter->Show(texts::kRoundWins, {{"wins", std::to_string(girl1Wins)}});
    SetFighterTrigger(player.playerAnimator, PushDown);
    SetFighterTrigger(opponent.playerAnimator, GetDown);
    if (crowd) crowd->Play("cheer");
    platform::Log::Info("KnockOut opponent " + std::to_string(girl1Wins) + "-" + std::to_string(girl2Wins));
}

// Mirror of KnockOutTheOpponent, without the crowd's cheer. In survival this one loss is enough to
// end the match.
void KarateManager::KnockOutThePlayer() {
    ++girl2Wins;
    winnerName = "opponent";
    if (opponent.winsCounter)
        opponent.winsCounter->Show(texts::kRoundWins, {{"wins", std::to_string(girl2Wins)}});
    SetFighterTrigger(player.playerAnimator, GetDown);
    SetFighterTrigger(opponent.playerAnimator, PushDown);
    platform::Log::Info("KnockOut player " + std::to_string(girl1Wins) + "-" + std::to_string(girl2Wins));
}

void KarateManager::SetBarShown(bool shown) {
    if (progressBar) progressBar->Owner().SetActive(shown);
}

// Without a bar this reads 0; the outcome is unaffected, since knock-outs are judged by
// currentProgress.
float KarateManager::BarValue() const {
    return progressBar ? progressBar->value : 0.0f;
}

void KarateManager::SetBarValue(float value) {
    if (progressBar) progressBar->SetValue(value);
}

// ---- presentation -----------------------------------------------------------------------------
void KarateManager::EnableGrabBtn() {
    SetActive(grabBtn, true);
}

// Any name other than "player" takes the opponent's camera move.
void KarateManager::PlayCameraAnimation() {
    PlayCameraAnimation(winnerName == "player" ? "karateCamAnim1" : "KarateCamAnim2");
}

void KarateManager::PlayCameraAnimation(const std::string& animationName) {
    if (cameraAnimator) cameraAnimator->Play(animationName);
}

void KarateManager::CameraShake() {
    StartRoutine(ShakeSequence());
}

platform::Routine KarateManager::ShakeSequence() {
    // The camera's animator would pose over the shake, so it rests while the camera shakes.
    if (cameraAnimator) cameraAnimator->SetEnabled(false);
    platform::CameraShake* shake = nullptr;
    // The shake component is searched for at or below the camera animator's object, so without an
    // animator there is no shake.
    if (cameraAnimator) shake = cameraAnimator->Owner().GetComponentInChildren<platform::CameraShake>();
    if (shake) shake->Vibrate();
    co_await platform::Wait(0.5);
    // Done whether or not a shake was found, since the animator was switched off either way.
    if (cameraAnimator) cameraAnimator->SetEnabled(true);
}

void KarateManager::PushingEffect(bool flag) {
    SetActive(pushingEffect, flag);
}

// Changes the speed of the whole game, not just the picture, so a true call needs a matching false
// one; the buttons of the pause and end screens also set the speed back to 1.
void KarateManager::BlurEffect(bool flag) {
    engine().clock().timeScale = flag ? kSlowMotionScale : 1.0f;
    SetActive(blurEffect, flag);
}

// The round number, fight and K.O. sounds share this one source, and each replaces the clip before
// it.
void KarateManager::PlaySoundEffect(const platform::AssetRef<platform::AudioClip>& audioClip) {
    if (!audioSource) return;
    audioSource->clip = audioClip;
    audioSource->Play();
}

// index is the child position of the opponent's model. Without a matching portrait the previous
// one stays on screen and an error is logged.
void KarateManager::SetOpponentRender(int index) {
    if (!opponentImage) return;
    if (index < 0 || static_cast<std::size_t>(index) >= opponentRenders.size()) {
        platform::Log::Error("KarateManager: no opponent portrait " + std::to_string(index));
        return;
    }
    opponentImage->sprite = opponentRenders[static_cast<std::size_t>(index)];
}

void KarateManager::GAProgressEvent(int status) {
    engine().analytics().ProgressionEvent(
        static_cast<platform::Analytics::Progression>(status),
        "Mode FightClub Level " + std::to_string(PrefsHandler::CurrentLevel() + 1));
}

// Sets a trigger by a cached id. The five names are resolved together the first time an animator
// is seen with a given controller, and later calls reuse those ids.
void KarateManager::SetFighterTrigger(platform::Animator* animator, const TriggerName& trigger) {
    if (!animator) return;
    // The order here fixes the slots in ids, so the lookup and the filling loop below must use
    // this same array.
    const TriggerName* const all[] = {&Idle, &Grab, &PushDown, &GetDown, &KarateGreet};
    std::size_t which = 0;
    while (which < 5 && all[which]->hash != trigger.hash) ++which;
    if (which == 5) return;
    ResolvedTriggers* found = nullptr;
    for (ResolvedTriggers& r : triggerIds_) {
        // The controller is part of the key because ids resolved for one controller need not fit
        // another on the same animator.
        if (r.animator == animator && r.controller == animator->controller.get()) found = &r;
    }
    if (!found) {
        ResolvedTriggers r;
        r.animator = animator;
        r.controller = animator->controller.get();
        for (std::size_t i = 0; i < 5; ++i) r.ids[i] = animator->ParameterId(all[i]->name);
        triggerIds_.push_back(r);
        // Taken after the push, since growing the vector may move its entries; the pointer is not
        // kept beyond this call.
        found = &triggerIds_.back();
    }
    // A negative id marks a trigger the controller lacks. It stays cached, so each further request
    // logs again without a new lookup.
    if (found->ids[which] < 0) {
        platform::Log::Error("KarateManager: no trigger " + std::string(trigger.name) + " on " +
                             animator->Owner().name);
        return;
    }
    animator->SetTrigger(found->ids[which]);
}

// Switching off first makes the second call a real activation even if the prompt is still on from
// an earlier round.
void KarateManager::Restart(platform::Image* prompt) {
    if (!prompt) return;
    prompt->Owner().SetActive(false);
    prompt->Owner().SetActive(true);
}

// ---- reflection -------------------------------------------------------------------------------
void KarateManager::FightRound::Describe(platform::TypeBuilder<FightRound>& t) {
    t.Field("roundNoSprite", &FightRound::roundNoSprite);
    t.Field("difficultyValue", &FightRound::difficultyValue);
    t.Field("roundNoSound", &FightRound::roundNoSound);
}

void KarateManager::KaratePlayer::Describe(platform::TypeBuilder<KaratePlayer>& t) {
    t.Field("playerParent", &KaratePlayer::playerParent);
    t.Field("playerAnimator", &KaratePlayer::playerAnimator);
    t.Field("playerName", &KaratePlayer::playerName);
    t.Field("winsCounter", &KaratePlayer::winsCounter);
    t.Field("winnerImage", &KaratePlayer::winnerImage);
}

void KarateManager::Describe(platform::TypeBuilder<KarateManager>& t) {
    using K = KarateManager;
    t.Field("uiManager", &K::uiManager);
    t.Field("player", &K::player);
    t.Field("opponent", &K::opponent);
    t.Field("opponentRenders", &K::opponentRenders);
    t.Field("opponentImage", &K::opponentImage);
    t.Field("cameraAnimator", &K::cameraAnimator);
    t.Field("winnerName", &K::winnerName);
    t.Field("grabBtn", &K::grabBtn);
    t.Field("powerUpBtn", &K::powerUpBtn);
    t.Field("pushingEffect", &K::pushingEffect);
    t.Field("blurEffect", &K::blurEffect);
    t.Field("roundNoTextImage", &K::roundNoTextImage);
    t.Field("fightTextImage", &K::fightTextImage);
    t.Field("koTextImage", &K::koTextImage);
    t.Field("resultTextImage", &K::resultTextImage);
    t.Field("loserTextSprite", &K::loserTextSprite);
    t.Field("winnerTextSprite", &K::winnerTextSprite);
    t.Field("fightingRounds", &K::fightingRounds);
    t.Field("audioSource", &K::audioSource);
    t.Field("crowd", &K::crowd);
    t.Field("fightSound", &K::fightSound);
    t.Field("koSound", &K::koSound);
    t.Field("progressBar", &K::progressBar);
    t.Field("currentProgress", &K::currentProgress);
    // The positive bound matters because steps are computed as shares of this value; at 0 neither
    // taps nor decay would move the progress.
    t.Field("maxProgress", &K::maxProgress, platform::FieldBound::Positive);
    t.Field("defaultIncValue", &K::defaultIncValue);
    t.Field("defaultDecValue", &K::defaultDecValue);
    t.Field("exponentValue", &K::exponentValue);
    t.Method<&K::StartMatch>("StartMatch");
    t.Method<&K::StartRound>("StartRound");
    t.Method<&K::RoundEnd>("RoundEnd");
    t.Method<&K::MatchEnded>("MatchEnded");
    t.Method<&K::ResetSettings>("ResetSettings");
    t.Method<&K::GrabBtnClicked>("GrabBtnClicked");
    t.Method<&K::AddPower>("AddPower");
    t.Method<&K::StartProgression>("StartProgression");
    t.Method<&K::UpdateProgression>("UpdateProgression");
    t.Method<&K::CloseProgression>("CloseProgression");
    t.Method<&K::PauseProgression>("PauseProgression");
    t.Method<&K::PauseProgressionCalculation>("PauseProgressionCalculation");
    t.Method<&K::ResumeProgression>("ResumeProgression");
    t.Method<&K::SetDecVal>("SetDecVal");
    t.Method<&K::SetIncValue>("SetIncValue");
    t.Method<&K::KnockOutTheOpponent>("KnockOutTheOpponent");
    t.Method<&K::KnockOutThePlayer>("KnockOutThePlayer");
    t.Method<&K::EnableGrabBtn>("EnableGrabBtn");
    // The cast selects the overload that takes a name; without it the address of the overloaded
    // method would be ambiguous.
    t.Method<static_cast<void (K::*)(const std::string&)>(&K::PlayCameraAnimation)>("PlayCameraAnimation");
    t.Method<&K::CameraShake>("CameraShake");
    t.Method<&K::PushingEffect>("PushingEffect");
    t.Method<&K::BlurEffect>("BlurEffect");
    t.Method<&K::SetOpponentRender>("SetOpponentRender");
}

}  // namespace game
