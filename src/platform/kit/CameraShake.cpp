#include "kit/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "reflect/Reflection.h"

namespace platform {

namespace {

// A lattice value in -1..1 for each integer step of each channel (integer hash, no table).
float Lattice(std::uint32_t channel, std::int64_t step) {
    std::uint32_t h = static_cast<std::uint32_t>(step) * 0x9E3779B1u ^ (channel + 1) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h) / 2147483647.5f - 1.0f;
}

}  // namespace

float CameraShake::Noise(std::uint32_t channel, float t) {
    const float base = std::floor(t);
    const auto step = static_cast<std::int64_t>(base);
    const float f = t - base;
    const float s = f * f * (3 - 2 * f);  // smoothstep: no kinks where the lattice steps
    const float a = Lattice(channel, step), b = Lattice(channel, step + 1);
    return a + (b - a) * s;
}

void CameraShake::Vibrate() {
    AddTrauma(traumaPerShake);
    ++vibrations_;
    // The window has no motor; a headless run and the tests read the request from the log.
    Log::Info("Vibrate");
}

void CameraShake::AddTrauma(float amount) {
    trauma_ = std::clamp(trauma_ + amount, 0.0f, 1.0f);
}

void CameraShake::Apply(const Vec3& offset, const Vec3& angles) {
    Transform& t = Owner().transform();
    // Only the shake's own share is taken back, so whatever else moves the camera keeps its place.
    t.localPosition = Vec3(t.localPosition) - offset_ + offset;
    t.localRotation = Quat(t.localRotation) * glm::inverse(QuatFromEuler(angles_)) * QuatFromEuler(angles);
    offset_ = offset;
    angles_ = angles;
}

void CameraShake::LateUpdate() {
    if (trauma_ <= 0 && offset_ == Vec3(0.0f) && angles_ == Vec3(0.0f)) return;
    const float dt = engine().clock().deltaTime;
    time_ += dt;
    trauma_ = std::max(0.0f, trauma_ - decayPerSecond * dt);
    const float shake = trauma_ * trauma_;
    const float n = time_ * frequency;
    const Vec3 offset = maxOffset * shake * Vec3(Noise(0, n), Noise(1, n), 0.0f);
    const Vec3 angles = maxAngle * shake * Vec3(Noise(2, n), Noise(3, n), Noise(4, n));
    Apply(offset, angles);
}

void CameraShake::OnDisable() {
    trauma_ = 0;
    Apply(Vec3(0.0f), Vec3(0.0f));
}

void CameraShake::Describe(TypeBuilder<CameraShake>& t) {
    t.Field("traumaPerShake", &CameraShake::traumaPerShake, FieldBound::NotNegative);
    t.Field("decayPerSecond", &CameraShake::decayPerSecond, FieldBound::Positive);
    t.Field("maxOffset", &CameraShake::maxOffset, FieldBound::NotNegative);
    t.Field("maxAngle", &CameraShake::maxAngle, FieldBound::NotNegative);
    t.Field("frequency", &CameraShake::frequency, FieldBound::Positive);
    t.Method<&CameraShake::Vibrate>("Vibrate");
    t.Method<&CameraShake::AddTrauma>("AddTrauma");
}

}  // namespace platform
