/*
 * Carries out the player's scripted actions: gliding to a point, handling objects, working the car
 * door, posing the gun and reaching by IK. Delayed actions run as routines that wait first and
 * look up what they act on afterwards. For IK, callers set targets in _IKPoints and the switches,
 * Update moves the weights, and OnAnimatorIK sends both to the animator. StopMovement likewise
 * sets just a flag, which Update copies to the motor. Awake fills in an unset motor or animator,
 * and without them the steps that need them are skipped.
 */
#include "characters/PlayerController.h"

#include <algorithm>

#include "anim/Animator.h"
#include "characters/MyCarController.h"
#include "characters/PlayerCustomization.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Transform.h"
#include "core/Wait.h"
#include "kit/CharacterMotor.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "services/SoundController.h"

namespace game {
namespace {
using platform::IkGoal;
using platform::IkHint;
using platform::Quat;
using platform::Transform;
using platform::Vec3;

// The clamp keeps a long frame from overshooting: at three times the frame time, t passes 1 once a
// frame lasts over a third of a second, and the weight then lands on its target.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Linear quaternion interpolation along the shorter way, renormalised.
Quat Nlerp(const Quat& a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation, and a negative dot product means b is
    // the farther of the two. Without the flip the blend would turn the long way round, and with b
    // close to -a its middle would shrink to almost zero, which cannot be normalised.
    if (glm::dot(a, b) < 0) b = -b;
    if (t >= 1) return b;
    return glm::normalize(a * (1 - t) + b * t);
}

float DeltaTime(const platform::Component& c) {
    return static_cast<float>(c.engine().clock().deltaTime);
}

// Accepts null, so callers can pass object references that were left empty.
void SetActive(platform::SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

void PlayerController::Awake() {
    // The kit and the animator sit on the same character; unauthored references find them there.
    if (!_TPSController) _TPSController = Owner().GetComponent<platform::CharacterMotor>();
    if (!animator) animator = Owner().GetComponent<platform::Animator>();
}

void PlayerController::StopMovement(bool value) {
    stopMovement = value;
}

void PlayerController::SetPositionToAnimate(Transform* referenceTransform) {
    if (!referenceTransform) {
        platform::Log::Error("SetPositionToAnimate: no reference");
        return;
    }
    // The routine reads the reference again in each frame, so the reference has to stay alive
    // until the glide ends.
    StartRoutine(MoveToPoint(referenceTransform));
}

platform::Routine PlayerController::MoveToPoint(Transform* reference) {
    // The rotation is taken once; the position is followed while it glides.
    const Quat required = platform::QuatFromEuler(reference->eulerAngles());
    Transform& t = transform();
    while (_fraction < 1) {
        // The glide lasts about 1 / _speed seconds at any frame rate: a _speed of 0.5 takes about
        // 2 s. The speed has to be above 0, or the loop would not end.
        _fraction += _speed * DeltaTime(*this);
        // Each step starts from where the character is, so the glide eases out; the step that
        // takes the fraction to 1 lands exactly on the reference.
        const float f = std::min(_fraction, 1.0f);
        t.SetPosition(f >= 1 ? reference->position() : glm::mix(t.position(), reference->position(), f));
        t.localRotation = Nlerp(t.localRotation, required, f);
        co_await platform::NextFrame();
    }
    // Cleared for the next glide, which would otherwise find the loop condition already false and
    // leave the character where it is.
    _fraction = 0;
}

void PlayerController::DisableObjectInHand(float delay) {
    StartRoutine(HideAfter(delay));
}

platform::Routine PlayerController::HideAfter(float delay) {
    co_await platform::Wait(delay);
    // Read after the wait, so what gets hidden is the object held at that moment, not the one held
    // when the delay began.
    SetActive(objectInHand, false);
}

void PlayerController::PlayPickUpSound() {
    StartRoutine(PickUpSoundLater());
}

platform::Routine PlayerController::PickUpSoundLater() {
    co_await platform::Wait(1);
    // Looked up after the wait; with no sound controller at that point the pick-up stays silent.
    if (SoundController::instance(engine())) SoundController::instance(engine())->PlayPickUpSound();
}

void PlayerController::SetPickBoxes(bool flag) {
    SetActive(rightPickBox, flag);
    SetActive(leftPickBox, flag);
}

void PlayerController::SetChild(Transform* child) {
    if (!child) return;
    child->SetParent(&transform(), true);
    platform::SceneObject& carried = child->Owner();
    carried.tag = PrefsHandler::PlayerTag;
    // The same string serves as tag and as layer name. A negative result means there is no such
    // layer, and the object then keeps the layer it had.
    const int layer = engine().layers().NameToLayer(PrefsHandler::PlayerTag);
    if (layer >= 0) carried.layer = layer;
}

// Takes the walking default from the running level. With no level it logs an error and leaves the
// motor's setting as it was.
void PlayerController::PlayerSettings() {
    const GamePlayManager* manager = Level();
    if (!manager || !manager->_CurrentLevel) {
        platform::Log::Error("PlayerSettings: no level is running");
        return;
    }
    PlayerWalksByDefault(manager->_CurrentLevel->playerWalksByDefault);
}

void PlayerController::PlayerWalksByDefault(bool value) {
    if (!_TPSController) return;
    // Free and strafing movement each have their own flag. Both are set, so the default holds
    // whichever way the character is moving.
    _TPSController->freeSpeed.walkByDefault = value;
    _TPSController->strafeSpeed.walkByDefault = value;
}

void PlayerController::StartDriving(float delay) {
    StartRoutine(DriveAfter(delay));
}

platform::Routine PlayerController::DriveAfter(float delay) {
    co_await platform::Wait(delay);
    // The level is asked for after the wait, and without one the switch is dropped.
    if (GamePlayManager* level = Level()) level->SwitchControls(1);
}

// Copies local values, so the player ends up exactly on the marker only if both have the same
// parent or parents placed alike. Scale is copied as well.
void PlayerController::SetDriverPosition(Transform* t) {
    if (!t) return;
    transform().localPosition = t->localPosition.value();
    transform().localRotation = t->localRotation.value();
    transform().localScale = t->localScale.value();
}

void PlayerController::OpenCarDoor(float delay) {
    StartRoutine(CarDoorAfter(delay, "CarDoorOpen"));
}

void PlayerController::CloseCarDoor(float delay) {
    StartRoutine(CarDoorAfter(delay, "CarDoorClose"));
}

// Keeps only the pointer to the name across the wait, so a caller has to pass a string that lives
// on. The literals given by OpenCarDoor and CloseCarDoor do.
platform::Routine PlayerController::CarDoorAfter(float delay, const char* animation) {
    co_await platform::Wait(delay);
    // The door is an animator state of the level's car, which the level controller holds.
    const GamePlayManager* level = Level();
    // The level's vehicle may be of another kind. The cast then gives null, as it does for no
    // vehicle, and the door call is skipped.
    if (auto* car = level ? dynamic_cast<MyCarController*>(level->_Vehicle) : nullptr)
        car->PlayCarDoorAnimation(animation);
}

void PlayerController::ShowExcitement() {
    if (animator) animator->Play("Happy");
}

void PlayerController::AnimateViaIK(bool flag) {
    // Needed for a release too, since Update moves the weights only while this is set.
    animateFlag = true;
    ikActive = flag;
    // Taking hold keeps the targets; a release goes on to empty slots. OnAnimatorIK then skips the
    // hands and the gaze while Update still lowers their weights, so a target set later fades in
    // from whatever weight is left.
    if (flag) return;
    // Letting go drops the hands and the gaze at once; elbow hints fade with their weights.
    _IKPoints.rightHandObj = nullptr;
    _IKPoints.leftHandObj = nullptr;
    _IKPoints.lookAtObject = nullptr;
}

// Empties one slot: 0 is the right hand, 1 the left hand, 2 the gaze, and other numbers do
// nothing. The weights and ikActive stay as they are, so the remaining targets keep their hold,
// unlike after AnimateViaIK(false).
void PlayerController::SetObjectNull(int objectNo) {
    switch (objectNo) {
        case 0:
            _IKPoints.rightHandObj = nullptr;
            break;
        case 1:
            _IKPoints.leftHandObj = nullptr;
            break;
        case 2:
            _IKPoints.lookAtObject = nullptr;
            break;
        default:
            break;
    }
}

void PlayerController::CompleteAnimationViaIK(float wait) {
    animateFlag = true;
    ikActive = true;
    StartRoutine(ReleaseIkAfter(wait));
}

platform::Routine PlayerController::ReleaseIkAfter(float wait) {
    co_await platform::Wait(wait);
    // Going through AnimateViaIK empties the hand and gaze slots too, so the next hold needs its
    // targets set again.
    AnimateViaIK(false);
}

void PlayerController::ShootingSettings() {
    SetActive(gun, true);
    // Starting from the idle state leaves the gun particles off until ShootingAimingState turns
    // them on.
    ShootingIdleState();
}

// The three dressing calls look for the customization on the player's own object, and do nothing
// when it has none.
void PlayerController::DressDefaultLook() {
    if (auto* look = Owner().GetComponent<PlayerCustomization>()) look->SetDefaultLook();
}

void PlayerController::DressChosenLook() {
    if (auto* look = Owner().GetComponent<PlayerCustomization>()) look->UpdateLook();
}

void PlayerController::DressCompleteLook(int lookNo) {
    if (auto* look = Owner().GetComponent<PlayerCustomization>()) look->SetCompleteLook(lookNo);
}

// Without a pose asset the gun and the IK targets stay where they are, and only the particles
// follow the state.
void PlayerController::ShootingIdleState() {
    if (_IkHandles)
        ApplyPose(_IkHandles->standing, false);
    else
        SetActive(gunParticles, false);
}

void PlayerController::ShootingAimingState() {
    if (_IkHandles)
        ApplyPose(_IkHandles->standingAiming, true);
    else
        SetActive(gunParticles, true);
}

// Writes local values outright rather than adding to them, so switching between idle and aiming
// does not build up drift. Empty slots are passed over: after AnimateViaIK(false) the hand targets
// have to be set again before a pose can move them.
void PlayerController::ApplyPose(const IkPointsInventory& pose, bool particles) {
    if (gun) {
        gun->transform().localPosition = pose.gunOffset.position;
        gun->transform().SetLocalEulerAngles(pose.gunOffset.rotation);
    }
    SetActive(gunParticles, particles);
    if (Transform* t = _IKPoints.rightHandObj) {
        t->localPosition = pose.rightHandOffset.position;
        t->SetLocalEulerAngles(pose.rightHandOffset.rotation);
    }
    // Elbows get a position only, because OnAnimatorIK sends no rotation for a hint.
    if (Transform* t = _IKPoints.rightElbowObj) t->localPosition = pose.rightElbowOffset.position;
    if (Transform* t = _IKPoints.leftHandObj) {
        t->localPosition = pose.leftHandOffset.position;
        t->SetLocalEulerAngles(pose.leftHandOffset.rotation);
    }
    if (Transform* t = _IKPoints.leftElbowObj) t->localPosition = pose.leftElbowOffset.position;
}

void PlayerController::Update() {
    if (animateFlag) {
        const float dt = DeltaTime(*this);
        // Each frame closes a share dt of the remaining gap, so the weights rise quickly at first
        // and then level off. With dt at 0.02 a weight of 0 becomes 0.02 and then 0.0396; after a
        // second about 63% of the way is done.
        if (ikActive) {
            for (float* w :
                 {&leftHandWeight, &leftElbowWeight, &rightHandWeight, &rightElbowWeight, &lookAtWeight})
                *w = Lerp(*w, 1, dt);
        } else {
            // Hands and gaze let go at the holding rate; the elbows three times as fast.
            for (float* w : {&leftHandWeight, &rightHandWeight, &lookAtWeight}) *w = Lerp(*w, 0, dt);
            // With dt at 0.02 an elbow weight of 1 falls to 0.94 and then 0.8836, while a hand
            // weight falls to 0.98 and then 0.9604.
            for (float* w : {&leftElbowWeight, &rightElbowWeight}) *w = Lerp(*w, 0, 3 * dt);
        }
    }
    // Copied every frame, so whoever set the flag last (a cut scene, a dialogue, a control
    // switch) decides, and the kit cannot drift out of step with it.
    if (!_TPSController) return;
    _TPSController->stopMove = stopMovement;
    _TPSController->lockRotation = stopMovement;
}

void PlayerController::OnAnimatorIK(int /*layer*/) {
    if (!animator) return;
    platform::Animator& a = *animator;
    // The weight is sent only along with a target, so clearing the slot ends the gaze updates even
    // while lookAtWeight is above 0.
    if (const Transform* t = _IKPoints.lookAtObject) {
        a.SetLookAtWeight(lookAtWeight);
        a.SetLookAtPosition(t->position());
    }
    // One weight drives both the position and the rotation of a hand; an empty slot writes
    // neither.
    const auto hand = [&](IkGoal goal, const Transform* t, float weight) {
        if (!t) return;
        a.SetGoalPositionWeight(goal, weight);
        a.SetGoalRotationWeight(goal, weight);
        a.SetGoalPosition(goal, t->position());
        a.SetGoalRotation(goal, t->rotation());
    };
    const auto hint = [&](IkHint h, const Transform* t, float weight) {
        if (!t) return;
        a.SetHintPosition(h, t->position());
        a.SetHintWeight(h, weight);
    };
    hand(IkGoal::RightHand, _IKPoints.rightHandObj, rightHandWeight);
    hand(IkGoal::LeftHand, _IKPoints.leftHandObj, leftHandWeight);
    // A release does not empty the elbow slots, so these hints are still sent while Update fades
    // their weights out.
    hint(IkHint::RightElbow, _IKPoints.rightElbowObj, rightElbowWeight);
    hint(IkHint::LeftElbow, _IKPoints.leftElbowObj, leftElbowWeight);
}

void PlayerController::Describe(platform::TypeBuilder<PlayerController>& t) {
    using P = PlayerController;
    t.Field("stopMovement", &P::stopMovement);
    t.Field("_TPSController", &P::_TPSController);
    t.Field("cameraHeight", &P::cameraHeight);
    t.Field("rightPickBox", &P::rightPickBox);
    t.Field("leftPickBox", &P::leftPickBox);
    t.Field("gun", &P::gun);
    t.Field("gunParticles", &P::gunParticles);
    t.Field("objectInHand", &P::objectInHand);
    t.Field("_speed", &P::_speed);
    t.Field("_fraction", &P::_fraction);
    t.Field("_IkHandles", &P::_IkHandles);
    t.Field("_IKPoints", &P::_IKPoints);
    t.Field("animator", &P::animator);
    t.Field("ikActive", &P::ikActive);
    t.Field("lookAtWeight", &P::lookAtWeight);
    t.Field("rightHandWeight", &P::rightHandWeight);
    t.Field("rightElbowWeight", &P::rightElbowWeight);
    t.Field("leftHandWeight", &P::leftHandWeight);
    t.Field("leftElbowWeight", &P::leftElbowWeight);
    t.Field("animateFlag", &P::animateFlag);
    t.Method<&P::StopMovement>("StopMovement");
    t.Method<&P::SetPositionToAnimate>("SetPositionToAnimate");
    // The cast picks the overload that takes an object pointer; an overloaded name alone would be
    // ambiguous as a template argument.
    t.Method<static_cast<void (P::*)(platform::SceneObject*)>(&P::ObjectInHand)>("ObjectInHand");
    t.Method<&P::DisableObjectInHand>("DisableObjectInHand");
    t.Method<&P::PlayPickUpSound>("PlayPickUpSound");
    t.Method<&P::SetPickBoxes>("SetPickBoxes");
    t.Method<&P::SetChild>("SetChild");
    t.Method<&P::PlayerSettings>("PlayerSettings");
    t.Method<&P::PlayerWalksByDefault>("PlayerWalksByDefault");
    t.Method<&P::StartDriving>("StartDriving");
    t.Method<&P::SetDriverPosition>("SetDriverPosition");
    t.Method<&P::OpenCarDoor>("OpenCarDoor");
    t.Method<&P::CloseCarDoor>("CloseCarDoor");
    t.Method<&P::ShowExcitement>("ShowExcitement");
    t.Method<&P::AnimateViaIK>("AnimateViaIK");
    t.Method<&P::SetRightHandObject>("SetRightHandObject");
    t.Method<&P::SetLeftHandObject>("SetLeftHandObject");
    t.Method<&P::SetLookAtObject>("SetLookAtObject");
    t.Method<&P::SetObjectNull>("SetObjectNull");
    t.Method<&P::CompleteAnimationViaIK>("CompleteAnimationViaIK");
    t.Method<&P::ShootingSettings>("ShootingSettings");
    t.Method<&P::ShootingIdleState>("ShootingIdleState");
    t.Method<&P::ShootingAimingState>("ShootingAimingState");
}

}  // namespace game
