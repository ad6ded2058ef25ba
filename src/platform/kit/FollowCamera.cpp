/*
 * Places the rig behind and above its target in LateUpdate, using the height, distance and offsets
 * of the current named state. ChangeState picks the state and records the pose and heading that a
 * blend or a held direction starts from. LateUpdate then works out the wanted place, has OnArm
 * shorten it when something is in the way, and either sets it directly or eases towards it.
 */
#include "kit/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "physics/PhysicsWorld.h"
#include "reflect/Reflection.h"
#include "render/Camera.h"

namespace platform {

FollowCamera::CameraState& FollowCamera::CurrentState() {
    // A rig authored without states still follows, with the default values.
    if (states.empty()) states.emplace_back();
    auto it = std::find_if(states.begin(), states.end(),
                           [&](const CameraState& s) { return s.name == currentStateName; });
    // An unmatched name falls back to the first state; with duplicate names the earlier one wins.
    return it != states.end() ? *it : states.front();
}

void FollowCamera::ChangeState(const std::string& name) {
    ChangeState(name, false, false);
}

void FollowCamera::ChangeState(const std::string& name, bool smooth, bool keepDirection) {
    const bool known =
        std::any_of(states.begin(), states.end(), [&](const CameraState& s) { return s.name == name; });
    if (!known) {
        Log::Error("Camera state not found: " + name);
        return;
    }
    currentStateName = name;
    // 1 means no blend is running, so a blend time of zero cuts straight to the new state.
    blend_ = smooth && blendTime > 0 ? 0.0f : 1.0f;
    // Taken from the rig's present pose, so a change made during a blend carries on from there
    // without a jump.
    fromPosition_ = transform().position();
    fromRotation_ = transform().rotation();
    keepHeading_ = keepDirection && target;
    if (keepHeading_) {
        const Vec3 f = target->forward();
        heldHeading_ = glm::degrees(std::atan2(f.x, f.z));
    }
}

Camera* FollowCamera::camera() {
    if (targetCamera) return targetCamera;
    return Owner().GetComponentInChildren<Camera>(true);
}

void FollowCamera::LateUpdate() {
    if (!target) return;
    const CameraState& s = CurrentState();
    // Only the target's heading counts: the rig stays level when the target leans.
    const Vec3 f = target->forward();
    // Measured from +Z towards +X: a target facing +X has a heading of 90 degrees.
    const float facing = keepHeading_ ? heldHeading_ : glm::degrees(std::atan2(f.x, f.z));
    const float heading = facing + s.yawOffset;
    const Quat yaw = glm::angleAxis(glm::radians(heading), Vec3(0, 1, 0));
    const Vec3 pivot = target->position() + Vec3(0, s.height, 0);
    const float dt = engine().clock().deltaTime;
    // At heading 0, with distance 3 and rightOffset 0.5, the wanted place is the pivot plus (0.5,
    // 0, -3).
    const Vec3 place =
        OnArm(pivot, pivot - yaw * Vec3(0, 0, s.distance) + yaw * Vec3(s.rightOffset, 0, 0), dt);
    if (blend_ >= 1) {
        transform().SetPositionAndRotation(place, yaw);
        return;
    }
    // Eased, so the swing neither jerks away nor lands hard.
    blend_ = std::min(1.0f, blend_ + dt / blendTime);
    const float t = blend_ * blend_ * (3 - 2 * blend_);
    // The end pose is worked out anew each frame, so the blend lands on a moving target.
    transform().SetPositionAndRotation(glm::mix(fromPosition_, place, t), glm::slerp(fromRotation_, yaw, t));
}

Vec3 FollowCamera::OnArm(const Vec3& pivot, const Vec3& place, float dt) {
    const Vec3 along = place - pivot;
    const float wanted = glm::length(along);
    // The length check also keeps the division by `wanted` below from dividing by zero.
    if (!(collisionRadius > 0) || wanted < 1e-4f) {
        arm_ = wanted;
        return place;
    }
    // A little short of what it met, so the near plane stays out of the wall too.
    constexpr float kGap = 0.05f;
    float allowed = wanted;
    if (const auto hit = engine().physics().SphereCastStatic(pivot, collisionRadius, along, wanted,
                                                             kAllLayers, &target->Owner()))
        allowed = std::max(0.0f, hit->distance - kGap);
    // In at once, before the wall shows; out gently, so a passing post does not jerk the view.
    arm_ = arm_ < 0 || allowed < arm_ ? allowed : std::min(allowed, arm_ + armReturnSpeed * dt);
    // Setback and side offset shrink together: with 4 metres wanted and a hit at 2.05, the arm is
    // 2 and the offset is halved.
    return pivot + along * (arm_ / wanted);
}

void FollowCamera::CameraState::Describe(TypeBuilder<CameraState>& t) {
    t.Field("name", &CameraState::name);
    t.Field("height", &CameraState::height);
    t.Field("distance", &CameraState::distance);
    t.Field("rightOffset", &CameraState::rightOffset);
    t.Field("yawOffset", &CameraState::yawOffset);
}

void FollowCamera::Describe(TypeBuilder<FollowCamera>& t) {
    t.Field("target", &FollowCamera::target);
    t.Field("states", &FollowCamera::states);
    t.Field("currentStateName", &FollowCamera::currentStateName);
    t.Field("targetCamera", &FollowCamera::targetCamera);
    t.Field("blendTime", &FollowCamera::blendTime, FieldBound::NotNegative);
    t.Field("collisionRadius", &FollowCamera::collisionRadius, FieldBound::NotNegative);
    t.Field("armReturnSpeed", &FollowCamera::armReturnSpeed, FieldBound::NotNegative);
    // The cast picks the one-argument overload, which neither blends nor holds the heading.
    t.Method<static_cast<void (FollowCamera::*)(const std::string&)>(&FollowCamera::ChangeState)>(
        "ChangeState");
}

}  // namespace platform
