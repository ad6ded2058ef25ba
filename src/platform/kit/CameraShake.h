#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/Math.h"

namespace platform {
template <class T>
class TypeBuilder;

// Shakes the object it sits on (a camera) by trauma: each call adds trauma, which decays over game
// time; the shake is trauma squared times smooth noise, so small knocks barely move the view and
// big ones jolt it. Each call also asks the device for one vibration (logged as "Vibrate").
class CameraShake : public Component {
  public:
    float traumaPerShake = 0.6f;  // added by one call, trauma stays within 0..1
    float decayPerSecond = 1.2f;  // trauma lost per second of game time
    float maxOffset = 0.25f;      // metres at full trauma
    float maxAngle = 4.0f;        // degrees at full trauma
    float frequency = 18.0f;      // noise samples per second

    // One knock: more trauma and one vibration request.
    void Vibrate();
    void AddTrauma(float amount);
    float trauma() const { return trauma_; }
    int vibrations() const { return vibrations_; }
    // What the shake adds to the object's local position now.
    const Vec3& offset() const { return offset_; }

    // Smooth noise in -1..1 along t, one independent line per channel.
    static float Noise(std::uint32_t channel, float t);

    void LateUpdate() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<CameraShake>& t);

  private:
    void Apply(const Vec3& offset, const Vec3& angles);

    float trauma_ = 0;
    float time_ = 0;
    int vibrations_ = 0;
    Vec3 offset_{0.0f};
    Vec3 angles_{0.0f};
};

}  // namespace platform
