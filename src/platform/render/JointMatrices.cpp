/*
 * Builds each joint's world matrix as translation times rotation times scale, then applies it
 * after the inverse bind matrix.
 */
#include "render/JointMatrices.h"

#include "core/Transform.h"

namespace platform {

void ComputeJointMatrices(const Transform* const* joints, const glm::mat4* inverseBind, std::size_t count,
                          glm::mat4* out) {
    for (std::size_t j = 0; j < count; ++j) {
        const Transform& t = *joints[j];
        const Vec3 s = t.lossyScale();
        glm::mat4 world = glm::mat4_cast(t.rotation());
        // Scaling the columns stretches along the joint's own axes, before rotation.
        world[0] *= s.x;
        world[1] *= s.y;
        world[2] *= s.z;
        world[3] = glm::vec4(t.position(), 1.0f);
        out[j] = world * inverseBind[j];
    }
}

}  // namespace platform
