#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
class AudioSource;
class PhysicsCar;

// The car kit's engine sound: its source loops while the component is enabled, and plays at a pitch
// that rises with the car's speed from the idle pitch to the top pitch at top speed.
class EngineSound : public Component {
  public:
    PhysicsCar* car = nullptr;      // the car on this object when unset
    AudioSource* source = nullptr;  // the source on this object when unset
    float idlePitch = 1.0f;
    float topPitch = 2.2f;

    // The pitch the engine sounds at now (1 is the clip's own).
    float pitch() const { return pitch_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Describe(TypeBuilder<EngineSound>& t);

  private:
    float pitch_ = 1.0f;
};

}  // namespace platform
