#include "render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

#include "core/SceneObject.h"
#include "render/Camera.h"

namespace platform {

glm::mat4 ViewOf(const Camera& camera) {
    const Transform& t = camera.transform();
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our world's forward is +z; GL's eye looks down -z, so the depth axis flips.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 ProjectionOf(const Camera& camera, float aspect) {
    return glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClipPlane,
                            camera.farClipPlane);
}

}  // namespace platform
