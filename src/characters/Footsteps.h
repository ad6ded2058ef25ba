#pragma once
#include <cstddef>
#include <vector>

#include "audio/AudioClip.h"
#include "characters/GroundSurface.h"
#include "core/Component.h"
#include "reflect/Authored.h"

namespace platform {
class AudioSource;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// A character's footsteps: the walk and run clips raise FootStep at each foot's contact with the
// ground, and a step of the ground underfoot plays on the character's own (placed) audio source.
// Each surface has a few steps, taken in turn so no two in a row are the same. Obeys "Sound".
class Footsteps : public platform::Component {
  public:
    std::vector<platform::AssetRef<platform::AudioClip>> grassSteps;
    std::vector<platform::AssetRef<platform::AudioClip>> pavingSteps;
    std::vector<platform::AssetRef<platform::AudioClip>> indoorSteps;
    // Where none is set, the first audio source on the character's object.
    platform::AudioSource* _AudioSource = nullptr;
    // Where no GroundSurface says what the ground is.
    GroundSurface::Kind defaultSurface = GroundSurface::Kind::Paving;
    // How far below the character's feet the ground is looked for, in metres.
    float probeDistance = 1.0f;

    // A clip event: one foot is down.
    void FootStep();
    // The ground under the character now.
    GroundSurface::Kind SurfaceUnder() const;

    void Awake() override;
    static void Describe(platform::TypeBuilder<Footsteps>& t);

  private:
    std::size_t next_ = 0;
};

}  // namespace game
