#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Transform.h"

namespace platform {
template <class T>
class TypeBuilder;
class Camera;

// The third-person kit's camera rig: follows a target from behind with the values of its current
// named state ("Default", "FrontView", ...).
class FollowCamera : public Component {
  public:
    struct CameraState {
        std::string name = "Default";
        float height = 1.5f;
        float distance = 3.0f;
        float rightOffset = 0.0f;
        float yawOffset = 0.0f;  // degrees around the target; 180 looks at its front
        static void Describe(TypeBuilder<CameraState>& t);
    };

    Transform* target = nullptr;
    std::vector<CameraState> states{CameraState{}};
    std::string currentStateName = "Default";
    Camera* targetCamera = nullptr;  // the engine camera it drives (found on the rig when unset)

    // The state named currentStateName, or the first when no state has that name.
    CameraState& CurrentState();
    // Switches to the named state; unknown names are logged and ignored.
    void ChangeState(const std::string& name);
    // targetCamera, else the camera on this object or under it (nullptr when none).
    Camera* camera();

    // Places the rig behind the target (by the current state's distance, height, offsets), level,
    // looking the way the target faces.
    void LateUpdate() override;
    static void Describe(TypeBuilder<FollowCamera>& t);
};

}  // namespace platform
