/*
 * Finds the camera the world is seen through by walking the scene trees depth first with one
 * running best across all roots, and registers a camera's settings for reflection.
 */
#include "render/Camera.h"

#include "core/SceneObject.h"
#include "reflect/Reflection.h"

namespace platform {
namespace {

void FindBest(SceneObject& object, Camera*& best) {
    // Ends the walk for the whole subtree, so cameras below an inactive object are not considered.
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        auto* camera = dynamic_cast<Camera*>(c.get());
        // Strictly greater keeps the earlier camera on a tie: of priorities 0, 5, 5 the second
        // wins.
        if (camera && camera->IsLive() && (!best || camera->priority > best->priority)) best = camera;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) FindBest(object.Child(i), best);
}

}  // namespace

Camera* Camera::InView(const std::vector<std::unique_ptr<SceneObject>>& roots) {
    Camera* best = nullptr;
    for (const auto& root : roots) FindBest(*root, best);
    return best;
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("priority", &Camera::priority);
}

}  // namespace platform
