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
// named state ("Default", "FrontView", ...), on a spring arm: a sphere of `collisionRadius` swept
// from the target's pivot to the wanted place stops at the first static collider (the target's
// own are passed through), so the camera comes in before a wall or a fence and eases back out at
// `armReturnSpeed` metres a second once the way is clear.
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
    // Switches to the named state; unknown names are logged and ignored. A smooth change blends
    // from where the rig is over blendTime seconds; keepDirection holds the rig's heading as it
    // was at the change instead of following the target's turns (a selfie stays framed while the
    // character moves), until the next change.
    void ChangeState(const std::string& name);
    void ChangeState(const std::string& name, bool smooth, bool keepDirection);
    float blendTime = 0.6f;
    float collisionRadius = 0.25f;  // 0: no spring arm
    float armReturnSpeed = 3.0f;
    // 0 when the change began, 1 once the rig sits at the new state.
    float BlendProgress() const { return blend_; }
    // targetCamera, else the camera on this object or under it (nullptr when none).
    Camera* camera();

    // Places the rig behind the target (by the current state's distance, height, offsets), level,
    // looking the way the target faces.
    void LateUpdate() override;
    static void Describe(TypeBuilder<FollowCamera>& t);

  private:
    // Where the arm lets the camera stand, from the pivot towards the wanted place.
    Vec3 OnArm(const Vec3& pivot, const Vec3& place, float dt);
    float arm_ = -1;  // the arm's length now; below 0 before the first frame
    // The placement the rig had when a smooth change began.
    Vec3 fromPosition_{0.0f};
    Quat fromRotation_{1, 0, 0, 0};
    float blend_ = 1;
    bool keepHeading_ = false;
    float heldHeading_ = 0;
};

}  // namespace platform
