#include "kit/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "anim/Animator.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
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

float CharacterMotor::AxesHeading() const {
    if (pushed_ || !cameraFrame) return pushed_ ? heldHeading_ : 0.0f;
    const Vec3 f = cameraFrame->forward();
    // Looking straight down, the camera's up says where its picture's top is.
    const Vec3 g = std::abs(f.x) + std::abs(f.z) > 1e-4f ? f : cameraFrame->up();
    return glm::degrees(std::atan2(g.x, g.z));
}

void CharacterMotor::Update() {
    Vec3 input(engine().input().GetAxis("Horizontal"), 0.0f, engine().input().GetAxis("Vertical"));
    const float amount = std::min(glm::length(input), 1.0f);
    if (amount <= kDeadZone) {
        pushed_ = false;
    } else if (!pushed_) {
        heldHeading_ = AxesHeading();
        pushed_ = true;
    }
    moving_ = !stopMove && amount > kDeadZone;
    if (!moving_) return;

    const float dt = engine().clock().deltaTime;
    const Vec3 direction = glm::angleAxis(glm::radians(heldHeading_), Vec3(0, 1, 0)) * glm::normalize(input);
    Transform& t = transform();
    // A half-pushed stick moves at half speed, as a person easing the stick expects.
    t.SetPosition(t.position() + direction * (CurrentSpeed() * amount * dt));

    if (lockRotation) return;
    const Vec3 f = t.forward();
    const float heading = glm::degrees(std::atan2(f.x, f.z));
    const float wanted = glm::degrees(std::atan2(direction.x, direction.z));
    const float maxTurn = ActiveSettings().rotationSpeed * dt;
    const float turned = heading + std::clamp(HeadingDelta(heading, wanted), -maxTurn, maxTurn);
    t.SetRotation(glm::angleAxis(glm::radians(turned), Vec3(0, 1, 0)));
}

void CharacterMotor::LateUpdate() {
    const float dt = engine().clock().deltaTime;
    const Vec3 at = transform().position();
    if (dt > 0) {
        const Vec3 d = at - lastPosition_;
        const float speed = measured_ ? std::sqrt(d.x * d.x + d.z * d.z) / dt : 0.0f;
        // A jump far beyond running is a placement (a level start, leaving a car), not a stride.
        actualSpeed_ = speed > 4 * std::max(freeSpeed.runningSpeed, strafeSpeed.runningSpeed) ? 0.0f : speed;
        measured_ = true;
    }
    lastPosition_ = at;
    if (!animator_) animator_ = Owner().GetComponent<Animator>();
    // Looked up each frame: the animator may have been given another controller.
    if (animator_) animator_->SetFloat(animator_->ParameterId("Speed"), actualSpeed_);
}

void CharacterMotor::OnEnable() {
    // Back from a vehicle or a hidden stretch: the next frame measures from where it is then.
    measured_ = false;
    pushed_ = false;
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
    t.Field("cameraFrame", &CharacterMotor::cameraFrame);
    t.Method<&CharacterMotor::SetStopMove>("SetStopMove");
    t.Method<&CharacterMotor::SetLockRotation>("SetLockRotation");
}

}  // namespace platform
