#pragma once
#include <string>

#include "characters/IKPoints.h"
#include "core/Component.h"
#include "core/Routine.h"

namespace platform {
class Animator;
class SceneObject;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Poses an animated character other than the player (fighters, the bicycle rider) by IK: gaze,
// hands with elbow hints, feet with knee hints. Upper-body weights ramp like the player's but let
// go three times as fast as they take hold; feet and knees keep their authored weights.
class IKAnimation : public platform::Component {
  public:
    platform::Animator* animator = nullptr;
    bool ikActive = false;
    bool animateFlag = false;
    IKPoints _IKPoints;
    float lookAtWeight = 0;
    float rightHandWeight = 0;
    float rightElbowWeight = 0;
    float leftHandWeight = 0;
    float leftElbowWeight = 0;
    float rightFootWeight = 0;
    float rightKneeWeight = 0;
    float leftFootWeight = 0;
    float leftKneeWeight = 0;

    void AnimateViaIK(bool flag);
    void SetChild(platform::Transform* child);
    void SetRightHandObject(platform::Transform* ob) { _IKPoints.rightHandObj = ob; }
    void SetLeftHandObject(platform::Transform* ob) { _IKPoints.leftHandObj = ob; }
    void SetRightFootObject(platform::Transform* ob) { _IKPoints.rightFootObj = ob; }
    void SetLeftFootObject(platform::Transform* ob) { _IKPoints.leftFootObj = ob; }
    void SetLookAtObject(platform::Transform* ob) { _IKPoints.lookAtObject = ob; }
    // Timed: takes hold at once and lets go after `wait` s; the targets stay.
    void CompleteAnimationViaIK(float wait);
    void DisableAnimator(platform::SceneObject* object);
    void EnableAnimator(platform::SceneObject* object);
    // Timed: plays the state two seconds later.
    void PlayAnimationAfterDelay(const std::string& animationName);
    void SetLookWeight() { lookAtWeight = 0; }

    void Awake() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;
    static void Describe(platform::TypeBuilder<IKAnimation>& t);

  private:
    platform::Routine ReleaseAfter(float wait);
    platform::Routine PlayLater(std::string state);
};

}  // namespace game
