/*
 * Registers the fields of the five IK data structs with the type builder, each under a string
 * spelled like its member. The structs nest: an IkHandles holds two IkPointsInventory poses, and
 * each pose is built from offset structs that end in plain vectors. PlayerController::ApplyPose
 * later copies such a pose onto the gun and the IK targets.
 */
#include "characters/IKPoints.h"

#include "core/Transform.h"
#include "reflect/Reflection.h"

namespace game {

void IKPoints::Describe(platform::TypeBuilder<IKPoints>& t) {
    t.Field("lookAtObject", &IKPoints::lookAtObject);
    t.Field("rightHandObj", &IKPoints::rightHandObj);
    t.Field("leftHandObj", &IKPoints::leftHandObj);
    t.Field("rightElbowObj", &IKPoints::rightElbowObj);
    t.Field("leftElbowObj", &IKPoints::leftElbowObj);
    t.Field("rightFootObj", &IKPoints::rightFootObj);
    t.Field("leftFootObj", &IKPoints::leftFootObj);
    t.Field("rightKneeObj", &IKPoints::rightKneeObj);
    t.Field("leftKneeObj", &IKPoints::leftKneeObj);
}

void IKOffsetTransform::Describe(platform::TypeBuilder<IKOffsetTransform>& t) {
    t.Field("position", &IKOffsetTransform::position);
    t.Field("rotation", &IKOffsetTransform::rotation);
}

void IKOffsetSpine::Describe(platform::TypeBuilder<IKOffsetSpine>& t) {
    t.Field("spine", &IKOffsetSpine::spine);
    t.Field("head", &IKOffsetSpine::head);
}

// The compiler checks the member pointer but not the string beside it, so a misspelt name still
// builds.
void IkPointsInventory::Describe(platform::TypeBuilder<IkPointsInventory>& t) {
    t.Field("rightHandOffset", &IkPointsInventory::rightHandOffset);
    t.Field("rightElbowOffset", &IkPointsInventory::rightElbowOffset);
    t.Field("leftHandOffset", &IkPointsInventory::leftHandOffset);
    t.Field("leftElbowOffset", &IkPointsInventory::leftElbowOffset);
    t.Field("spineOffset", &IkPointsInventory::spineOffset);
    t.Field("gunOffset", &IkPointsInventory::gunOffset);
}

void IkHandles::Describe(platform::TypeBuilder<IkHandles>& t) {
    t.Field("standing", &IkHandles::standing);
    t.Field("standingAiming", &IkHandles::standingAiming);
}

}  // namespace game
