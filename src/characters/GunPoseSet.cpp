/*
 * Registers nested pose data for reflection: a set holds two poses, a pose holds five offsets, and
 * an offset holds a position and a rotation. A member left out of its Describe is not registered
 * here.
 */
#include "characters/GunPoseSet.h"

#include "reflect/Reflection.h"

namespace game {

void GunPoseOffset::Describe(platform::TypeBuilder<GunPoseOffset>& t) {
    t.Field("position", &GunPoseOffset::position);
    t.Field("rotation", &GunPoseOffset::rotation);
}

void GunPose::Describe(platform::TypeBuilder<GunPose>& t) {
    t.Field("rightHandOffset", &GunPose::rightHandOffset);
    t.Field("rightElbowOffset", &GunPose::rightElbowOffset);
    t.Field("leftHandOffset", &GunPose::leftHandOffset);
    t.Field("leftElbowOffset", &GunPose::leftElbowOffset);
    t.Field("gunOffset", &GunPose::gunOffset);
}

void GunPoseSet::Describe(platform::TypeBuilder<GunPoseSet>& t) {
    t.Field("standing", &GunPoseSet::standing);
    t.Field("standingAiming", &GunPoseSet::standingAiming);
}

}  // namespace game
