#pragma once
#include <glm/mat4x4.hpp>

namespace platform {

class Camera;

// The camera looks along its transform's forward (+z) with +y up and +x to the right of the
// picture. Both give GL clip space (right-handed eye space, depth -1..1).
glm::mat4 ViewOf(const Camera& camera);
glm::mat4 ProjectionOf(const Camera& camera, float aspect);

}  // namespace platform
