// The physics world's wheels: a raycast vehicle on a registered body, its rays cast through our own
// ray test so they meet the world's colliders (which are not the library's rigid bodies).
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "core/SceneObject.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/Wheels.h"
#include "reflect/Reflection.h"

namespace platform {
namespace {

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// The library's vehicle, quiet while its body is kinematic: a frozen car's springs must not push,
// but its wheels still find the ground, so they are drawn where they stand (the library leaves a
// wheel's spring length unset until its first ray).
class Vehicle : public btRaycastVehicle {
  public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar step) override {
        if (!getRigidBody()->isKinematicObject()) {
            btRaycastVehicle::updateAction(world, step);
            return;
        }
        // The results stay in the wheel info, where WheelPoseOf reads them.
        for (int i = 0; i < getNumWheels(); ++i) rayCast(getWheelInfo(i));
    }
};

}  // namespace

// One chassis's vehicle together with the ray caster it calls. The vehicle keeps a bare pointer to
// this rig, so the rig must stay at one address for as long as the vehicle lives. Moving the
// unique_ptr into rigs_ leaves the rig itself in place.
struct PhysicsWorld::WheelRig : btVehicleRaycaster {
    const PhysicsWorld* world = nullptr;
    const RigidBody* chassis = nullptr;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<Vehicle> vehicle;

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        const Vec3 a = FromBt(from), b = FromBt(to);
        const float length = glm::length(b - a);
        // The ray starts inside the car; only what is outside it holds the car up.
        const auto hit = world->RayTest(a, b - a, length, kAllLayers, &chassis->Owner());
        // Null tells the vehicle that the wheel hangs free. Testing the length here also keeps the
        // division below from dividing by zero.
        if (!hit || length <= 0) return nullptr;
        result.m_hitPointInWorld = ToBt(hit->point);
        result.m_hitNormalInWorld = ToBt(hit->normal);
        // The library wants the hit as a share of the ray: 0.6 along a ray of 1.2 gives 0.5.
        result.m_distFraction = hit->distance / length;
        // The vehicle only tests this pointer for null and uses its own fixed body as the ground,
        // so a collider that is not a library object may be returned.
        return hit->collider;
    }
};

void PhysicsWorld::WheelRigDelete::operator()(WheelRig* rig) const {
    // The dynamics world holds a bare pointer to the vehicle and would step it after it is freed.
    // NativeWorld() must therefore still be usable whenever a rig is destroyed.
    if (rig->vehicle) rig->world->NativeWorld().removeAction(rig->vehicle.get());
    delete rig;
}

bool PhysicsWorld::AttachWheels(RigidBody& chassis, const std::vector<WheelSetup>& wheels,
                                const SuspensionSetup& suspension) {
    btRigidBody* body = NativeBody(chassis);
    // Without a native body nothing changes, and wheels attached earlier stay.
    if (!body) return false;
    // A second call replaces the wheels, so a chassis has at most one rig and the searches by
    // chassis can stop at the first match.
    DropWheels(chassis);
    std::unique_ptr<WheelRig, WheelRigDelete> rig(new WheelRig());
    // Set before the vehicle exists, since the deleter reaches the world through it.
    rig->world = this;
    rig->chassis = &chassis;
    btRaycastVehicle::btVehicleTuning& t = rig->tuning;
    t.m_suspensionStiffness = suspension.stiffness;
    t.m_suspensionCompression = suspension.compression;
    t.m_suspensionDamping = suspension.relaxation;
    // The library takes travel in centimetres: 0.3 becomes 30.
    t.m_maxSuspensionTravelCm = suspension.travel * 100.0f;
    t.m_maxSuspensionForce = suspension.maxForce;
    t.m_frictionSlip = suspension.grip;
    rig->vehicle = std::make_unique<Vehicle>(t, body, rig.get());
    rig->vehicle->setCoordinateSystem(0, 1, 2);  // X right, Y up, Z forward: as our transforms
    for (const WheelSetup& w : wheels) {
        // Springs point down and axles run along X in the body's space. The library casts a ray as
        // long as the spring plus the radius, so the lower bounds keep its length above zero.
        btWheelInfo& info = rig->vehicle->addWheel(ToBt(w.position), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                   std::max(w.suspensionLength, 1e-3f),
                                                   std::max(w.radius, 1e-3f), t, w.steers);
        info.m_rollInfluence = suspension.rollInfluence;
        // Until the first ray, a pose shows the wheel on a spring at rest length: on a level car,
        // a mount at height 0.5 and a length of 0.3 put its centre at 0.2.
        info.m_raycastInfo.m_suspensionLength = info.getSuspensionRestLength();
        info.m_raycastInfo.m_isInContact = false;
    }
    NativeWorld().addAction(rig->vehicle.get());
    rigs_.push_back(std::move(rig));
    return true;
}

void PhysicsWorld::DropWheels(const RigidBody& chassis) {
    // Erasing runs WheelRigDelete, which also takes the vehicle out of the dynamics world.
    std::erase_if(rigs_, [&](const auto& rig) { return rig->chassis == &chassis; });
}

bool PhysicsWorld::HasWheels(const RigidBody& chassis) const {
    return std::any_of(rigs_.begin(), rigs_.end(), [&](const auto& rig) { return rig->chassis == &chassis; });
}

// Sets the three inputs of one wheel, which the vehicle keeps until the next call. A chassis
// without wheels or a wheel number out of range is ignored, and a negative brake counts as none.
void PhysicsWorld::DriveWheel(RigidBody& chassis, std::size_t wheel, float engineForce, float brake,
                              float steering) {
    for (auto& rig : rigs_) {
        if (rig->chassis != &chassis) continue;
        Vehicle& v = *rig->vehicle;
        if (wheel >= static_cast<std::size_t>(v.getNumWheels())) return;
        const int i = static_cast<int>(wheel);
        v.applyEngineForce(engineForce, i);
        v.setBrake(std::max(brake, 0.0f), i);
        v.setSteeringValue(steering, i);
        return;
    }
}

std::optional<WheelPose> PhysicsWorld::WheelPoseOf(const RigidBody& chassis, std::size_t wheel) const {
    for (const auto& rig : rigs_) {
        if (rig->chassis != &chassis) continue;
        Vehicle& v = *rig->vehicle;
        if (wheel >= static_cast<std::size_t>(v.getNumWheels())) return std::nullopt;
        const int i = static_cast<int>(wheel);
        // Read before the pose: working the pose out forgets the last contact.
        const bool touching = v.getWheelInfo(i).m_raycastInfo.m_isInContact;
        // False takes the body's own transform rather than the one from its motion state. The call
        // rewrites the wheel's cached pose, even though this method is const.
        v.updateWheelTransform(i, false);
        const btWheelInfo& info = v.getWheelInfo(i);
        const btTransform& pose = info.m_worldTransform;
        const btQuaternion q = pose.getRotation();
        // Quat takes w first, while the library's quaternion stores it last.
        return WheelPose{FromBt(pose.getOrigin()), Quat(q.w(), q.x(), q.y(), q.z()), touching};
    }
    return std::nullopt;
}

void WheelSetup::Describe(TypeBuilder<WheelSetup>& t) {
    t.Field("position", &WheelSetup::position);
    t.Field("radius", &WheelSetup::radius, FieldBound::Positive);
    t.Field("suspensionLength", &WheelSetup::suspensionLength, FieldBound::Positive);
    t.Field("steers", &WheelSetup::steers);
    t.Field("driven", &WheelSetup::driven);
}

// Zero is accepted for the two damping values and for roll influence, where it means no effect;
// the other fields must be above zero.
void SuspensionSetup::Describe(TypeBuilder<SuspensionSetup>& t) {
    t.Field("stiffness", &SuspensionSetup::stiffness, FieldBound::Positive);
    t.Field("compression", &SuspensionSetup::compression, FieldBound::NotNegative);
    t.Field("relaxation", &SuspensionSetup::relaxation, FieldBound::NotNegative);
    t.Field("travel", &SuspensionSetup::travel, FieldBound::Positive);
    t.Field("maxForce", &SuspensionSetup::maxForce, FieldBound::Positive);
    t.Field("grip", &SuspensionSetup::grip, FieldBound::Positive);
    t.Field("rollInfluence", &SuspensionSetup::rollInfluence, FieldBound::NotNegative);
}

}  // namespace platform
