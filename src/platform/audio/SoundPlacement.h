#pragma once
#include <vector>

#include "audio/AudioSource.h"
#include "core/Math.h"

namespace platform {

// Where a placed source is heard from: how loud at its distance, and on which side.
class SoundPlacement {
  public:
    struct Gains {
        float left = 1;
        float right = 1;
    };
    // The curve's gain at `distance`, straight between its points and held past either end; a
    // curve without points leaves full loudness.
    static float Attenuation(const std::vector<AudioSource::RolloffPoint>& curve, float distance);
    // A source straight ahead or behind is heard the same in both ears; one to the listener's right
    // fades out of the left ear, down to `kFarEar` when it is fully to the side.
    static Gains Pan(const Vec3& listener, const Vec3& listenerRight, const Vec3& source);

    static constexpr float kFarEar = 0.2f;
};

}  // namespace platform
