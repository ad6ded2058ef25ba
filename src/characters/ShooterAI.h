#pragma once
#include <vector>

#include "characters/IKPoints.h"
#include "core/Component.h"
#include "reflect/Authored.h"

namespace platform {
class Animator;
class Collider;
class NavAgent;
class SceneObject;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// A character with a gun who finds a target, runs after it and, once close enough, stands and aims
// at it with the gun spraying; when the target gets away it runs after it again. Between the two
// distances it keeps doing what it did, so it does not flicker between running and aiming.
class ShooterAI : public platform::Component {
  public:
    // The hand and elbow targets the gun poses move and the IK pass reaches for.
    // Once set the shooter does nothing any more.
    bool endFlag = false;
    platform::SceneObject* gun = nullptr;
    platform::SceneObject* gunParticles = nullptr;  // on while aiming
    int _layers = 0;                                // layers searched for a target (bit per layer)
    platform::Transform* target = nullptr;
    float distanceForStopShoot = 8;      // beyond it: run after the target
    float distanceForStartShooting = 5;  // at or within it: stand and aim
    platform::NavAgent* agent = nullptr;
    float _distance = 0;  // as last measured
    int nextFrame = 0;    // frames since the last measurement
    int waitTime = 1;     // measured again once nextFrame exceeds this
    platform::Animator* animator = nullptr;
    platform::AssetRef<IkHandles> _IkHandles;
    IKPoints _IKPoints;
    float rightHandWeight = 1;
    float rightElbowWeight = 1;
    float leftHandWeight = 1;
    float leftElbowWeight = 1;

    // Targets the level's current player character.
    void SetPlayerAsTarget();
    // Ends the shooter for good: stopped, idle, gun at rest.
    void StopShooting();
    void ShootingAimingState();
    void ShootingIdleState();

    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layer) override;

    static void Describe(platform::TypeBuilder<ShooterAI>& t);

  private:
    void Search();
    void Attack();
    void Chase();
    void LookAt(const platform::Vec3& point);
    void SetRunning(bool running);
    void ApplyPose(const IkPointsInventory* pose, bool aiming);

    bool measured_ = false;
    std::vector<platform::Collider*> found_;  // the search's, kept for its capacity
    int idleId_ = -1, runId_ = -1;
};

}  // namespace game
