#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// Euler angles in degrees (x pitch, y yaw, z roll), applied yaw then pitch then roll.
inline Quat QuatFromEuler(const Vec3& degrees) {
    return Quat{glm::radians(degrees)};
}
inline Vec3 EulerFromQuat(const Quat& q) {
    return glm::degrees(glm::eulerAngles(q));
}
inline const Quat kIdentityRotation{1, 0, 0, 0};

}  // namespace platform
