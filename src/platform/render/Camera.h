#pragma once
#include <memory>
#include <vector>

#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
class SceneObject;

// A view into the world. The headless game keeps its settings; a window front end draws with them.
class Camera : public Component {
  public:
    float farClipPlane = 1000.0f;
    float nearClipPlane = 0.3f;
    float fieldOfView = 60.0f;
    // Of the live cameras, the one with the highest priority is the view. A cut scene's own
    // camera is authored above the player's, so it takes over while its object is on and hands
    // the view back when the object goes off.
    int priority = 0;

    // The camera the world is seen through: the live camera of highest priority, the first in
    // scene order among equals; nullptr when none is live.
    static Camera* InView(const std::vector<std::unique_ptr<SceneObject>>& roots);

    static void Describe(TypeBuilder<Camera>& t);
};

}  // namespace platform
