#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Routine.h"
#include "mission/LevelState.h"
#include "reflect/Authored.h"

namespace platform {
class Engine;
class SoundCues;
class Animator;
struct AnimatorController;
struct AudioClip;
class AudioSource;
class Image;
class SceneObject;
class Slider;
class Text;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class FightClubUIManager;

// 0 a match of best-of rounds, 1 a survival run; the stored level number picks it.
enum class KarateFightMode : int { RoundsMode = 0, SurvivalMode = 1 };

// The Fight Club's match controller: the round intro, the pushing contest with its bar, the
// knock-outs, the round and match ends, the camera moves and effects the fighters' clips ask for.
// One per Fight Club scene, published in Instance.
class KarateManager : public platform::Component {
  public:
    struct FightRound {
        platform::AssetPath roundNoSprite;
        float difficultyValue = -0.0002f;  // decay per physics step in rounds mode (negative)
        platform::AssetRef<platform::AudioClip> roundNoSound;
        static void Describe(platform::TypeBuilder<FightRound>& t);
    };

    struct KaratePlayer {
        platform::SceneObject* playerParent = nullptr;
        platform::Animator* playerAnimator = nullptr;
        std::string playerName;
        platform::Text* winsCounter = nullptr;
        platform::SceneObject* winnerImage = nullptr;
        static void Describe(platform::TypeBuilder<KaratePlayer>& t);
    };

    // The live one in `engine`'s world; nullptr when there is none.
    static KarateManager* Instance(const platform::Engine& engine);

    // The five fighter triggers, hashed once for the class: per-animator ids are resolved from
    // these on first use and kept, so no trigger is looked up by its name during a match.
    struct TriggerName {
        std::string_view name;
        std::uint32_t hash;
    };
    static const TriggerName Idle, Grab, PushDown, GetDown, KarateGreet;

    KarateFightMode karateFightMode = KarateFightMode::RoundsMode;
    FightClubUIManager* uiManager = nullptr;
    KaratePlayer player, opponent;
    std::vector<platform::AssetPath> opponentRenders;
    platform::Image* opponentImage = nullptr;
    bool isMatchStarted = false;
    bool isMatchEnded = false;
    bool isRoundEnded = false;
    int roundNo = 0;
    int girl1Wins = 0;
    int girl2Wins = 0;
    platform::Animator* cameraAnimator = nullptr;
    std::string winnerName = "player";
    platform::SceneObject* grabBtn = nullptr;
    platform::SceneObject* powerUpBtn = nullptr;
    platform::SceneObject* pushingEffect = nullptr;
    platform::SceneObject* blurEffect = nullptr;
    platform::Image* roundNoTextImage = nullptr;
    platform::Image* fightTextImage = nullptr;
    platform::Image* koTextImage = nullptr;
    platform::Image* resultTextImage = nullptr;
    platform::AssetPath loserTextSprite, winnerTextSprite;
    std::vector<FightRound> fightingRounds;
    platform::AudioSource* audioSource = nullptr;
    // The hall's crowd: it cheers each round the player wins (its "cheer").
    platform::SoundCues* crowd = nullptr;
    platform::AssetRef<platform::AudioClip> fightSound, koSound;
    platform::Slider* progressBar = nullptr;
    bool _startProgress = false;
    bool _isProgressionStarted = false;
    float currentProgress = 100;
    float maxProgress = 100;
    float defaultIncValue = 0.0008f;
    float defaultDecValue = -0.0002f;
    float exponentValue = 0;

    // The match's one state, as a level's: playing from the scene's start, paused, then won or
    // lost for good. A second pause, a resume not from a pause and a second end are refused.
    const LevelState& State() const { return state_; }
    // The pause screen's: false, and nothing done, when the match is not playing (paused).
    bool PauseMatch();
    bool ResumeMatch();

    void StartMatch();
    void StartRound();
    void RoundEnd();
    void MatchEnded();
    void ResetSettings();
    void GrabBtnClicked();
    void AddPower();
    void StartProgression(float value);
    void UpdateProgression(float value);
    void CloseProgression();
    void PauseProgression();
    void PauseProgressionCalculation();
    void ResumeProgression();
    void SetDecVal(float value);
    void SetIncValue(float value);
    void KnockOutTheOpponent();
    void KnockOutThePlayer();
    void EnableGrabBtn();
    void PlayCameraAnimation();
    void PlayCameraAnimation(const std::string& animationName);
    void CameraShake();
    void PushingEffect(bool flag);
    void BlurEffect(bool flag);
    void PlaySoundEffect(const platform::AssetRef<platform::AudioClip>& audioClip);
    void SetOpponentRender(int index);
    void GAProgressEvent(int status);

    // Sets one of the five triggers on a fighter's animator (nothing without an animator).
    void SetFighterTrigger(platform::Animator* animator, const TriggerName& trigger);
    bool IsRoundsMode() const { return karateFightMode == KarateFightMode::RoundsMode; }
    std::string IsThereAWinner() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    static void Describe(platform::TypeBuilder<KarateManager>& t);
    // The match cannot play without a round to read its prompt and decay from: throws.
    static void CheckAuthored(const KarateManager& m);

    static constexpr int kWinsToWinRounds = 3;
    static constexpr float kKnockOutProgress = 100;
    static constexpr float kPlayerDownBelow = 0.1f;
    static constexpr float kSurvivalDecayStep = 0.0005f;
    static constexpr float kSlowMotionScale = 0.5f;

  private:
    platform::Routine RoundIntro();
    platform::Routine RoundEndSequence();
    platform::Routine MatchEndSequence();
    platform::Routine ShakeSequence();
    static void Restart(platform::Image* prompt);
    void SetBarShown(bool shown);
    float BarValue() const;
    void SetBarValue(float value);

    struct ResolvedTriggers {
        const platform::Animator* animator = nullptr;
        const platform::AnimatorController* controller = nullptr;
        int ids[5] = {-1, -1, -1, -1, -1};
    };
    std::vector<ResolvedTriggers> triggerIds_;
    LevelState state_;
};

}  // namespace game
