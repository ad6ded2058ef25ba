#include "render/Camera.h"

#include "reflect/Reflection.h"

namespace platform {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("fieldOfView", &Camera::fieldOfView);
}

}  // namespace platform
