/*
 * Walks a character along the world's X and Z axes from the stick and turns it gradually to face
 * where it goes. Speeds come from the active settings, read again on each frame. Movement does not
 * wait for the turn, so the character may briefly move sideways or backwards.
 */
#include "kit/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "input/Input.h"
#include "reflect/Reflection.h"

namespace platform {
namespace {
// Below this stick deflection the character stands: sticks never rest exactly at zero.
constexpr float kDeadZone = 0.01f;

// Shortest signed difference of two headings, in -180..180 degrees.
float HeadingDelta(float from, float to) {
    // From 170 to -170 the raw difference is -340, which becomes 20: the short way across the
    // seam.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}
}  // namespace

float CharacterMotor::CurrentSpeed() const {
    const SpeedSettings& s = ActiveSettings();
    return s.walkByDefault ? s.walkSpeed : s.runningSpeed;
}

void CharacterMotor::Update() {
    Vec3 input(Engine::Current().input().GetAxis("Horizontal"), 0.0f,
               Engine::Current().input().GetAxis("Vertical"));
    // A diagonal (1, 1) has length 1.41; the cap keeps it no faster than a straight push.
    const float amount = std::min(glm::length(input), 1.0f);
    moving_ = !stopMove && amount > kDeadZone;
    // Leaving here also keeps a zero vector from normalize below, which would divide by zero.
    if (!moving_) return;

    const float dt = Engine::Current().clock().deltaTime;
    const Vec3 direction = glm::normalize(input);
    Transform& t = transform();
    // A half-pushed stick moves at half speed, as a person easing the stick expects.
    t.SetPosition(t.position() + direction * (CurrentSpeed() * amount * dt));

    if (lockRotation) return;
    const Vec3 f = t.forward();
    // With x first, atan2 gives 0 along +Z and 90 along +X, matching a positive turn about Y.
    const float heading = glm::degrees(std::atan2(f.x, f.z));
    const float wanted = glm::degrees(std::atan2(direction.x, direction.z));
    const float maxTurn = ActiveSettings().rotationSpeed * dt;
    // At rotationSpeed 300 and dt 0.02 the limit is 6 degrees, so a 90-degree turn starts with 6;
    // a smaller difference is closed fully, without overshoot.
    const float turned = heading + std::clamp(HeadingDelta(heading, wanted), -maxTurn, maxTurn);
    // The rotation is rebuilt from the heading alone, so any pitch or roll is dropped.
    t.SetRotation(glm::angleAxis(glm::radians(turned), Vec3(0, 1, 0)));
}

void CharacterMotor::SpeedSettings::Describe(TypeBuilder<SpeedSettings>& t) {
    t.Field("walkByDefault", &SpeedSettings::walkByDefault);
    t.Field("walkSpeed", &SpeedSettings::walkSpeed);
    t.Field("runningSpeed", &SpeedSettings::runningSpeed);
    t.Field("rotationSpeed", &SpeedSettings::rotationSpeed);
}

void CharacterMotor::Describe(TypeBuilder<CharacterMotor>& t) {
    t.Field("stopMove", &CharacterMotor::stopMove);
    t.Field("lockRotation", &CharacterMotor::lockRotation);
    t.Field("strafing", &CharacterMotor::strafing);
    t.Field("freeSpeed", &CharacterMotor::freeSpeed);
    t.Field("strafeSpeed", &CharacterMotor::strafeSpeed);
    t.Method<&CharacterMotor::SetStopMove>("SetStopMove");
    t.Method<&CharacterMotor::SetLockRotation>("SetLockRotation");
}

}  // namespace platform
