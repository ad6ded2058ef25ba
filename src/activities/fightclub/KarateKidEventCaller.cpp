/*
 * Receives animation clip events by name and turns them into match, sound, particle and
 * layer-weight actions. Match events look up KarateManager on each call and do nothing when there
 * is none; repeats are filtered by the manager's own flags where it keeps them. Sounds, particles
 * and the masking ramp stay on this component and use its own fields.
 */
#include "activities/fightclub/KarateKidEventCaller.h"

#include <string_view>

#include "activities/fightclub/KarateManager.h"
#include "anim/Animator.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"

namespace game {

namespace {
KarateManager* Match(platform::Engine& engine) {
    return KarateManager::Instance(engine);
}
}  // namespace

// A repeated event is harmless, because the manager's isMatchStarted flag lets just the first one
// through.
void KarateKidEventCaller::StartMatch() {
    if (KarateManager* m = Match(engine())) m->StartMatch();
}

void KarateKidEventCaller::StartNextRound() {
    if (KarateManager* m = Match(engine())) m->StartRound();
}

// The manager accepts one end per round, so further events for the same round are dropped until
// the next intro clears its flag.
void KarateKidEventCaller::RoundEnded() {
    if (KarateManager* m = Match(engine())) m->RoundEnd();
}

void KarateKidEventCaller::EnableGrabBtn() {
    if (KarateManager* m = Match(engine())) m->EnableGrabBtn();
}

void KarateKidEventCaller::PlayGirlAnimation(const std::string& animationName) {
    if (characterAnimator) characterAnimator->SetTrigger(std::string_view(animationName));
}

// Calls the overload without a name, which picks the camera move from the last winner.
void KarateKidEventCaller::PlayCameraAnimation() {
    if (KarateManager* m = Match(engine())) m->PlayCameraAnimation();
}

void KarateKidEventCaller::ShakeCamera() {
    if (KarateManager* m = Match(engine())) m->CameraShake();
}

// The event carries an int: 0 ends the effect and any other number starts it.
void KarateKidEventCaller::ShowBlurEffect(int no) {
    if (KarateManager* m = Match(engine())) m->BlurEffect(no != 0);
}

void KarateKidEventCaller::ShowFallenParticles() {
    if (fallenParticles) fallenParticles->SetActive(true);
}

void KarateKidEventCaller::HideFallenParticles() {
    if (fallenParticles) fallenParticles->SetActive(false);
}

// Both hit sounds share one source, so starting one replaces the clip of the other.
void KarateKidEventCaller::Play(const platform::AssetRef<platform::AudioClip>& clip) {
    if (!_audioSource) return;
    _audioSource->clip = clip;
    _audioSource->Play();
}

void KarateKidEventCaller::PlayGroundHitSound() {
    Play(groundHitSound);
}

void KarateKidEventCaller::PlayGirlHitSound() {
    Play(girlHitSound);
}

void KarateKidEventCaller::SetAnimatorMasking(int weightValue) {
    StartRoutine(MaskingRamp(weightValue));
}

// Each step blends from the weight reached so far, not from the starting weight, so the curve is
// steeper than a straight line. With 0.1 s frames, going from 0 to 1, _fraction 0.075 gives weight
// 0.075, then 0.15 gives 0.075 + 0.925 * 0.15, about 0.214. The fraction reaches 1 after about
// 1.33 s.
platform::Routine KarateKidEventCaller::MaskingRamp(int weightValue) {
    const platform::Clock& clock = engine().clock();
    for (;;) {
        if (_fraction >= 1) {
            // Cleared for the next ramp, which starts from the same member.
            _fraction = 0;
            co_return;
        }
        _fraction += clock.deltaTime * _speed;
        // Layer 1 exists only when there are at least two layers. The fraction grows outside this
        // test, so the routine also ends without an animator.
        if (characterAnimator && characterAnimator->LayerCount() > 1) {
            const float from = characterAnimator->GetLayerWeight(1);
            characterAnimator->SetLayerWeight(1, from + (static_cast<float>(weightValue) - from) * _fraction);
        }
        co_await platform::NextFrame();
    }
}

void KarateKidEventCaller::Describe(platform::TypeBuilder<KarateKidEventCaller>& t) {
    using C = KarateKidEventCaller;
    t.Field("characterAnimator", &C::characterAnimator);
    t.Field("fallenParticles", &C::fallenParticles);
    t.Field("groundHitSound", &C::groundHitSound);
    t.Field("girlHitSound", &C::girlHitSound);
    t.Field("_audioSource", &C::_audioSource);
    t.Method<&C::StartMatch>("StartMatch");
    t.Method<&C::StartNextRound>("StartNextRound");
    t.Method<&C::RoundEnded>("RoundEnded");
    t.Method<&C::EnableGrabBtn>("EnableGrabBtn");
    t.Method<&C::PlayGirlAnimation>("PlayGirlAnimation");
    t.Method<&C::PlayCameraAnimation>("PlayCameraAnimation");
    t.Method<&C::ShakeCamera>("ShakeCamera");
    t.Method<&C::ShowBlurEffect>("ShowBlurEffect");
    t.Method<&C::ShowFallenParticles>("ShowFallenParticles");
    t.Method<&C::HideFallenParticles>("HideFallenParticles");
    t.Method<&C::PlayGroundHitSound>("PlayGroundHitSound");
    t.Method<&C::PlayGirlHitSound>("PlayGirlHitSound");
    t.Method<&C::SetAnimatorMasking>("SetAnimatorMasking");
}

}  // namespace game
