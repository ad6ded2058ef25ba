#pragma once
#include <string>

#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
class FollowCamera;

// The third-person kit's input side of a character: owns the follow camera while its character is
// on (it points the camera at it when enabled) and carries the camera-state change requests that
// scripts make of the character ("Selfie", a level's ending view).
class ThirdPersonInput : public Component {
  public:
    FollowCamera* cameraRig = nullptr;
    // A request: when changeCameraState is set, the camera moves to customCameraState on the next
    // frame, blending there when smoothCameraState is set, keeping its heading when keepDirection
    // is set. The request is taken once; the flag goes back to false. A character switched off
    // hands it on at once.
    bool changeCameraState = false;
    std::string customCameraState;
    bool smoothCameraState = false;
    bool keepDirection = false;

    // Sets the whole request in one go.
    void RequestCameraState(const std::string& name, bool smooth, bool keep);

    void OnEnable() override;
    void Update() override;
    static void Describe(TypeBuilder<ThirdPersonInput>& t);

  private:
    void Apply();
};

}  // namespace platform
