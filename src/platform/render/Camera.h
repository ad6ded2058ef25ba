#pragma once
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;

// A view into the world. The headless game keeps its settings; a window front end draws with them.
class Camera : public Component {
  public:
    float farClipPlane = 1000.0f;
    float nearClipPlane = 0.3f;
    float fieldOfView = 60.0f;

    static void Describe(TypeBuilder<Camera>& t);
};

}  // namespace platform
