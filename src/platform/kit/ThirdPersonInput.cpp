#include "kit/ThirdPersonInput.h"

#include "core/SceneObject.h"
#include "kit/CharacterMotor.h"
#include "kit/FollowCamera.h"
#include "reflect/Reflection.h"

namespace platform {

void ThirdPersonInput::RequestCameraState(const std::string& name, bool smooth, bool keep) {
    smoothCameraState = smooth;
    customCameraState = name;
    changeCameraState = !name.empty();
    keepDirection = keep;
    // A hidden character runs no frames; its camera still takes the view (the level's ending
    // view swings while the character is away).
    if (changeCameraState && !IsLive()) Apply();
}

void ThirdPersonInput::OnEnable() {
    // A character switched on (a swap, leaving a vehicle) takes the camera over.
    if (cameraRig) cameraRig->target = &transform();
    // The character walks in the frame of the camera that follows it.
    auto* motor = Owner().GetComponent<CharacterMotor>();
    if (cameraRig && motor && !motor->cameraFrame) motor->cameraFrame = &cameraRig->transform();
}

void ThirdPersonInput::Update() {
    if (changeCameraState) Apply();
}

void ThirdPersonInput::Apply() {
    changeCameraState = false;
    if (!cameraRig) return;
    cameraRig->ChangeState(customCameraState, smoothCameraState, keepDirection);
}

void ThirdPersonInput::Describe(TypeBuilder<ThirdPersonInput>& t) {
    t.Field("cameraRig", &ThirdPersonInput::cameraRig);
    t.Field("changeCameraState", &ThirdPersonInput::changeCameraState);
    t.Field("customCameraState", &ThirdPersonInput::customCameraState);
    t.Field("smoothCameraState", &ThirdPersonInput::smoothCameraState);
    t.Field("keepDirection", &ThirdPersonInput::keepDirection);
}

}  // namespace platform
