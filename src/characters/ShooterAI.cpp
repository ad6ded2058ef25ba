/*
 * Runs a gun-carrying character that looks for a target, chases it and aims at it. Update drives
 * everything: it searches while there is no target, refreshes the distance every few frames and
 * from it picks attack or chase, which set the agent, the animator bools and the gun pose. The
 * pose only moves the hand and elbow transforms; OnAnimatorIK then hands their world placement to
 * the animator. Start has to run first, since it fills in the agent, the animator and the
 * parameter ids used later.
 */
#include "characters/ShooterAI.h"

#include <cmath>

#include "anim/Animator.h"
#include "characters/PlayerController.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "nav/NavAgent.h"
#include "physics/Collider.h"
#include "physics/PhysicsWorld.h"
#include "reflect/Reflection.h"

namespace game {
namespace {
constexpr float kSearchRadius = 200;

// The id of a bool parameter of the animator's controller, or -1.
int BoolId(const platform::Animator* a, std::string_view name) {
    // The type is checked too, so a parameter of the right name but another type also gives -1 and
    // SetRunning leaves it alone.
    if (!a || !a->controller) return -1;
    const int id = a->ParameterId(name);
    return id >= 0 && a->controller->parameters[static_cast<std::size_t>(id)].type ==
                          platform::ParameterType::Bool
               ? id
               : -1;
}

// Climbs from o through its parents, so root itself and anything below it, such as a collider on a
// limb, counts as within.
bool Within(const platform::SceneObject& o, const platform::SceneObject& root) {
    for (const platform::SceneObject* p = &o; p; p = p->Parent()) {
        if (p == &root) return true;
    }
    return false;
}
}  // namespace

void ShooterAI::Start() {
    // Unauthored, they are the shooter's own.
    if (!agent) agent = Owner().GetComponent<platform::NavAgent>();
    if (!animator) animator = Owner().GetComponent<platform::Animator>();
    idleId_ = BoolId(animator, "Idle");
    runId_ = BoolId(animator, "Run");
}

void ShooterAI::Update() {
    // Only Update stops on the flag; OnAnimatorIK carries on, so the hands stay on the resting
    // gun.
    if (endFlag) return;
    ++nextFrame;
    if (!target) {
        Search();
        if (!target) return;
    }
    // The first distance is measured at once: an unmeasured 0 would read as "in range".
    if (nextFrame > waitTime || !measured_) {
        nextFrame = 0;
        measured_ = true;
        _distance = glm::distance(transform().position(), target->position());
    }
    // With the defaults, a target backing off from 4 to 7 calls neither branch: the aiming pose
    // stays, but the shooter stops turning after it until the distance passes 8.
    if (_distance <= distanceForStartShooting) {
        Attack();
    } else if (_distance > distanceForStopShoot) {
        Chase();
    }
}

// Takes the first collider outside its own body in the order the query returns them, not the
// nearest. If there is none, target stays null and the search is repeated next frame.
void ShooterAI::Search() {
    const platform::Vec3 at = transform().position();
    engine().physics().OverlapSphere(at, kSearchRadius, static_cast<std::uint32_t>(_layers), found_);
    for (platform::Collider* c : found_) {
        // Its own body is never its target.
        if (Within(c->Owner(), Owner())) continue;
        target = &c->transform();
        const platform::Vec3 p = target->position();
        // Looks at the target's x and z at its own height, so this first turn is level; Attack and
        // Chase tilt as well.
        LookAt(platform::Vec3(p.x, at.y, p.z));
        measured_ = false;
        return;
    }
}

void ShooterAI::Attack() {
    LookAt(target->position());
    if (agent) agent->isStopped = true;
    SetRunning(false);
    ShootingAimingState();
}

void ShooterAI::Chase() {
    if (agent) {
        agent->isStopped = false;
        // Set anew on each chasing frame, so the path follows a moving target.
        agent->SetDestination(target->position());
    }
    SetRunning(true);
    LookAt(target->position());
    ShootingIdleState();
}

// Yaw turns +Z toward the point and pitch then tilts it. The sign is flipped because a positive
// turn about X lowers +Z: an offset of (0, 3, 4) has length 5 and gives a pitch of about -37
// degrees, which looks up.
void ShooterAI::LookAt(const platform::Vec3& point) {
    const platform::Vec3 d = point - transform().position();
    const float length = glm::length(d);
    // Too short an offset has no direction and would divide by almost zero, so the old rotation
    // stays.
    if (!(length > 1e-5f)) return;
    const float yaw = std::atan2(d.x, d.z);
    const float pitch = -std::asin(std::clamp(d.y / length, -1.0f, 1.0f));
    transform().SetRotation(glm::angleAxis(yaw, platform::Vec3(0, 1, 0)) *
                            glm::angleAxis(pitch, platform::Vec3(1, 0, 0)));
}

void ShooterAI::SetRunning(bool running) {
    if (!animator) return;
    if (idleId_ >= 0) animator->SetBool(idleId_, !running);
    if (runId_ >= 0) animator->SetBool(runId_, running);
}

void ShooterAI::SetPlayerAsTarget() {
    const GamePlayManager* manager = LevelBasedParams::ControllerOf(Owner());
    // Without a manager or a current player the earlier target is kept. Either way the distance is
    // measured afresh on the next Update that has a target.
    if (manager && manager->_CurrentPlayer) target = &manager->_CurrentPlayer->transform();
    measured_ = false;
}

void ShooterAI::StopShooting() {
    // Nothing in this class clears the flag again.
    endFlag = true;
    if (agent) agent->isStopped = true;
    SetRunning(false);
    ShootingIdleState();
}

void ShooterAI::ShootingAimingState() {
    ApplyPose(_IkHandles ? &_IkHandles->standingAiming : nullptr, true);
}

void ShooterAI::ShootingIdleState() {
    ApplyPose(_IkHandles ? &_IkHandles->standing : nullptr, false);
}

// In the order the poses are authored: gun, spray, right hand, right elbow, left hand, left elbow.
// Elbows take a position only.
void ShooterAI::ApplyPose(const IkPointsInventory* pose, bool aiming) {
    const auto place = [](platform::Transform* t, const IKOffsetTransform& o, bool rotate) {
        if (!t) return;
        t->localPosition = o.position;
        if (rotate) t->localRotation = platform::QuatFromEuler(o.rotation);
    };
    if (pose && gun) place(&gun->transform(), pose->gunOffset, true);
    // Switched even when there is no pose. Attack and Chase come here every frame, so the
    // comparison keeps SetActive to real changes.
    if (gunParticles && gunParticles->activeSelf() != aiming) gunParticles->SetActive(aiming);
    if (!pose) return;
    place(_IKPoints.rightHandObj, pose->rightHandOffset, true);
    place(_IKPoints.rightElbowObj, pose->rightElbowOffset, false);
    place(_IKPoints.leftHandObj, pose->leftHandOffset, true);
    place(_IKPoints.leftElbowObj, pose->leftElbowOffset, false);
}

void ShooterAI::OnAnimatorIK(int) {
    if (!animator) return;
    using platform::IkGoal;
    using platform::IkHint;
    // The weights are passed on unramped, and a hand without a transform leaves its goal
    // untouched.
    const auto hand = [&](IkGoal goal, const platform::Transform* t, float weight) {
        if (!t) return;
        animator->SetGoalPositionWeight(goal, weight);
        animator->SetGoalRotationWeight(goal, weight);
        animator->SetGoalPosition(goal, t->position());
        animator->SetGoalRotation(goal, t->rotation());
    };
    const auto elbow = [&](IkHint hint, const platform::Transform* t, float weight) {
        if (!t) return;
        animator->SetHintPosition(hint, t->position());
        animator->SetHintWeight(hint, weight);
    };
    hand(IkGoal::RightHand, _IKPoints.rightHandObj, rightHandWeight);
    elbow(IkHint::RightElbow, _IKPoints.rightElbowObj, rightElbowWeight);
    hand(IkGoal::LeftHand, _IKPoints.leftHandObj, leftHandWeight);
    elbow(IkHint::LeftElbow, _IKPoints.leftElbowObj, leftElbowWeight);
}

// The measured flag, search buffer and parameter ids are left out; Start and Update work them out
// at run time.
void ShooterAI::Describe(platform::TypeBuilder<ShooterAI>& t) {
    t.Field("endFlag", &ShooterAI::endFlag);
    t.Field("gun", &ShooterAI::gun);
    t.Field("gunParticles", &ShooterAI::gunParticles);
    t.Field("_layers", &ShooterAI::_layers);
    t.Field("target", &ShooterAI::target);
    t.Field("distanceForStopShoot", &ShooterAI::distanceForStopShoot);
    t.Field("distanceForStartShooting", &ShooterAI::distanceForStartShooting);
    t.Field("agent", &ShooterAI::agent);
    t.Field("_distance", &ShooterAI::_distance);
    t.Field("nextFrame", &ShooterAI::nextFrame);
    t.Field("waitTime", &ShooterAI::waitTime);
    t.Field("animator", &ShooterAI::animator);
    t.Field("_IkHandles", &ShooterAI::_IkHandles);
    t.Field("_IKPoints", &ShooterAI::_IKPoints);
    t.Field("rightHandWeight", &ShooterAI::rightHandWeight);
    t.Field("rightElbowWeight", &ShooterAI::rightElbowWeight);
    t.Field("leftHandWeight", &ShooterAI::leftHandWeight);
    t.Field("leftElbowWeight", &ShooterAI::leftElbowWeight);
    t.Method<&ShooterAI::SetPlayerAsTarget>("SetPlayerAsTarget");
    t.Method<&ShooterAI::StopShooting>("StopShooting");
    t.Method<&ShooterAI::ShootingAimingState>("ShootingAimingState");
    t.Method<&ShooterAI::ShootingIdleState>("ShootingIdleState");
}

}  // namespace game
