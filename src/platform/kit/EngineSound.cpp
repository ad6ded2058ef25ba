/*
 * Maps the car's share of top speed to the pitch of a looping source. Awake looks up whichever of
 * the two is unset, and OnEnable relies on that. A missing car or source is skipped.
 */
#include "kit/EngineSound.h"

#include "audio/AudioSource.h"
#include "core/SceneObject.h"
#include "kit/PhysicsCar.h"
#include "reflect/Reflection.h"

namespace platform {

void EngineSound::Awake() {
    if (!car) car = Owner().GetComponent<PhysicsCar>();
    if (!source) source = Owner().GetComponent<AudioSource>();
    pitch_ = idlePitch;
}

void EngineSound::OnEnable() {
    pitch_ = idlePitch;
    if (source) {
        source->pitch = pitch_;
        source->loop = true;
        if (!source->isPlaying()) source->Play();
    }
}

void EngineSound::OnDisable() {
    if (source) source->Stop();
}

void EngineSound::Update() {
    const float share = car ? car->SpeedFraction() : 0.0f;
    // With pitches 1.0 and 2.2, half of top speed gives 1.0 + 1.2 * 0.5 = 1.6.
    pitch_ = idlePitch + (topPitch - idlePitch) * share;
    if (source) source->pitch = pitch_;
}

void EngineSound::Describe(TypeBuilder<EngineSound>& t) {
    t.Field("car", &EngineSound::car);
    t.Field("source", &EngineSound::source);
    t.Field("idlePitch", &EngineSound::idlePitch, FieldBound::Positive);
    t.Field("topPitch", &EngineSound::topPitch, FieldBound::Positive);
}

}  // namespace platform
