/*
 * Plays a footstep sound chosen by the ground below the character. SurfaceUnder casts a small
 * sphere down and asks GroundSurface about what it hit; FootStep turns the answer into a clip list
 * and takes the next clip from it.
 */
#include "characters/Footsteps.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"

namespace game {

void Footsteps::Awake() {
    if (!_AudioSource) _AudioSource = Owner().GetComponent<platform::AudioSource>();
}

GroundSurface::Kind Footsteps::SurfaceUnder() const {
    // From a little above the feet straight down, past the character's own colliders.
    const platform::Vec3 from = transform().position() + platform::Vec3(0, 0.3f, 0);
    // The start height is added to the length: with probeDistance at 1 the cast runs 1.3, which
    // still ends 1 below the feet.
    const auto hit = engine().physics().SphereCastStatic(
        from, 0.05f, platform::Vec3(0, -1, 0), probeDistance + 0.3f, platform::kAllLayers, &Owner());
    if (!hit || !hit->collider) return defaultSurface;
    return GroundSurface::Of(hit->collider->Owner(), defaultSurface);
}

void Footsteps::FootStep() {
    if (!_AudioSource || !PrefsHandler::GetBool(PrefsHandler::soundString)) return;
    const GroundSurface::Kind surface = SurfaceUnder();
    const auto& steps = surface == GroundSurface::Kind::Grass    ? grassSteps
                        : surface == GroundSurface::Kind::Indoor ? indoorSteps
                                                                 : pavingSteps;
    if (steps.empty()) return;
    // One counter serves all three lists, and the modulo fits it to the chosen one: 3 clips play
    // as 0, 1, 2, 0. An empty list has to return earlier, as the modulo would divide by zero.
    const auto& step = steps[next_++ % steps.size()];
    if (step) _AudioSource->PlayOneShot(*step.get());
}

void Footsteps::Describe(platform::TypeBuilder<Footsteps>& t) {
    t.Field("grassSteps", &Footsteps::grassSteps);
    t.Field("pavingSteps", &Footsteps::pavingSteps);
    t.Field("indoorSteps", &Footsteps::indoorSteps);
    t.Field("_AudioSource", &Footsteps::_AudioSource);
    t.Field("defaultSurface", &Footsteps::defaultSurface);
    t.Field("probeDistance", &Footsteps::probeDistance);
    t.Method<&Footsteps::FootStep>("FootStep");
}

}  // namespace game
