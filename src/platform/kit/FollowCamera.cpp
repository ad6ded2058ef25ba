#include "kit/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"
#include "render/Camera.h"

namespace platform {

FollowCamera::CameraState& FollowCamera::CurrentState() {
    // A rig authored without states still follows, with the default values.
    if (states.empty()) states.emplace_back();
    auto it = std::find_if(states.begin(), states.end(),
                           [&](const CameraState& s) { return s.name == currentStateName; });
    return it != states.end() ? *it : states.front();
}

void FollowCamera::ChangeState(const std::string& name) {
    const bool known =
        std::any_of(states.begin(), states.end(), [&](const CameraState& s) { return s.name == name; });
    if (!known) {
        Log::Error("Camera state not found: " + name);
        return;
    }
    currentStateName = name;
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
    const float heading = glm::degrees(std::atan2(f.x, f.z)) + s.yawOffset;
    const Quat yaw = glm::angleAxis(glm::radians(heading), Vec3(0, 1, 0));
    const Vec3 pivot = target->position() + Vec3(0, s.height, 0);
    const Vec3 place = pivot - yaw * Vec3(0, 0, s.distance) + yaw * Vec3(s.rightOffset, 0, 0);
    transform().SetPositionAndRotation(place, yaw);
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
    t.Method<&FollowCamera::ChangeState>("ChangeState");
}

}  // namespace platform
