#pragma once
#include <string>

#include "core/Component.h"
#include "core/Routine.h"
#include "reflect/Authored.h"

namespace platform {
class Animator;
struct AudioClip;
class AudioSource;
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// On each fighter model: its operations are the events of the model's animation clips (greeting,
// grab, push, knock-out, round end, next round), most of them passed on to the match controller.
class KarateKidEventCaller : public platform::Component {
  public:
    platform::Animator* characterAnimator = nullptr;
    platform::SceneObject* fallenParticles = nullptr;
    platform::AssetRef<platform::AudioClip> groundHitSound, girlHitSound;
    platform::AudioSource* _audioSource = nullptr;
    static constexpr float _speed = 0.75f;  // masking ramp: fraction of the way per second
    float _fraction = 0;                    // shared by every ramp of this component

    void StartMatch();
    void StartNextRound();
    void RoundEnded();
    void EnableGrabBtn();
    void PlayGirlAnimation(const std::string& animationName);
    void PlayCameraAnimation();
    void ShakeCamera();
    void ShowBlurEffect(int no);
    void ShowFallenParticles();
    void HideFallenParticles();
    void PlayGroundHitSound();
    void PlayGirlHitSound();
    // Timed, one step per frame: moves layer 1's weight toward weightValue.
    void SetAnimatorMasking(int weightValue);

    static void Describe(platform::TypeBuilder<KarateKidEventCaller>& t);

  private:
    platform::Routine MaskingRamp(int weightValue);
    void Play(const platform::AssetRef<platform::AudioClip>& clip);
};

}  // namespace game
