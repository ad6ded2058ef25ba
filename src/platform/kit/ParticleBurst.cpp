/*
 * Animates an object's children as a burst, working out their pose afresh from age_ at each step.
 * Enabling records the children's local places and scales if their count changed, then zeroes the
 * age; Update advances it up to lifetime, and Place turns it into offsets and sizes. Disabling
 * poses them at age zero, so a later re-read finds them restored.
 */
#include "kit/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "reflect/Reflection.h"

namespace platform {

void ParticleBurst::OnEnable() {
    Transform& t = Owner().transform();
    // The authored places are read once; later bursts start again from them.
    if (specks_.size() != t.ChildCount()) {
        specks_.clear();
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
            specks_.push_back({t.Child(i).localPosition, t.Child(i).localScale});
    }
    age_ = 0;
    ++bursts_;
    Place();
    Log::Info("ParticleBurst " + Owner().name);
}

void ParticleBurst::OnDisable() {
    age_ = 0;
    Place();  // back where authored, ready for the next burst
}

void ParticleBurst::Update() {
    if (age_ >= lifetime) return;
    age_ = std::min(lifetime, age_ + engine().clock().deltaTime);
    Place();
}

void ParticleBurst::Place() {
    Transform& t = Owner().transform();
    // With lifetime 0.8 and speed 1.5, travel ends at 0.4, so a speck goes 0.6 outward; its pace
    // falls evenly from speed to zero.
    const float life = std::clamp(progress(), 0.0f, 1.0f);
    // Eased so the specks burst fast and settle.
    const float travel = lifetime * (1 - (1 - life) * (1 - life)) / 2;
    for (std::size_t i = 0; i < specks_.size() && i < t.ChildCount(); ++i) {
        const Speck& s = specks_[i];
        const float len = std::sqrt(s.start.x * s.start.x + s.start.z * s.start.z);
        // A speck straight above or below the origin has no outward direction, so it only rises.
        const Vec3 out = len > 0 ? Vec3(s.start.x / len, 0, s.start.z / len) : Vec3(0.0f);
        Transform& c = t.Child(i);
        c.localPosition = s.start + out * (speed * travel) + Vec3(0, rise * travel, 0);
        c.localScale = s.scale * (1 - life);
    }
}

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& t) {
    t.Field("speed", &ParticleBurst::speed, FieldBound::NotNegative);
    t.Field("rise", &ParticleBurst::rise);
    t.Field("lifetime", &ParticleBurst::lifetime, FieldBound::Positive);
}

}  // namespace platform
