#pragma once
#include <limits>
#include <string>

#include "core/Component.h"
#include "core/Math.h"

namespace platform {
template <class T>
class TypeBuilder;
class Animator;
class Navigation;

// Walks its scene object over the navigation mesh to a destination, steering round obstacles and
// other agents, and tells its animator how fast it goes. It stops once the walk left is within
// `stoppingDistance`. Off the mesh, or with no mesh, it stands still.
class NavAgent : public Component {
  public:
    float speed = 3.5f;         // units per second, at most
    float acceleration = 8.0f;  // units per second per second
    float stoppingDistance = 0;
    float radius = 0.4f;  // kept in 0.05..1
    float height = 1.8f;
    // While set the agent holds still where it is; its destination is kept for when it goes on.
    bool isStopped = false;
    // Faces the way it walks.
    bool updateRotation = true;
    // Given the agent's speed each step, under `speedParameter`, when it has a float of that name.
    Animator* animator = nullptr;
    std::string speedParameter = "Speed";

    // Sends the agent to the mesh point nearest `point`. False (and the agent stays put) when there
    // is no mesh or no mesh near the point.
    bool SetDestination(const Vec3& point);
    // Forgets the destination and stops.
    void ResetPath();

    bool hasDestination() const { return hasDestination_; }
    const Vec3& destination() const { return destination_; }
    // The walk left along the path, as of the last step; infinite with no destination or path.
    float remainingDistance() const { return remaining_; }
    // Within the stopping distance of its destination.
    bool arrived() const { return arrived_; }
    const Vec3& velocity() const { return velocity_; }
    // Placed on the mesh by the crowd.
    bool onMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    ~NavAgent() override;

    static void Describe(TypeBuilder<NavAgent>& t);

  private:
    friend class Navigation;
    Navigation* world_ = nullptr;
    std::size_t slot_ = 0;
    int crowdIndex_ = -1;
    bool hasDestination_ = false;
    bool requested_ = false;  // the crowd is walking it there
    bool arrived_ = false;
    bool offMeshLogged_ = false;
    Vec3 destination_{0.0f};
    Vec3 target_{0.0f};  // the mesh point the crowd was sent to
    Vec3 placed_{0.0f};  // where the crowd last put the object
    Vec3 velocity_{0.0f};
    float remaining_ = std::numeric_limits<float>::infinity();
    float sentSpeed_ = -1, sentAcceleration_ = -1, sentRadius_ = -1, sentHeight_ = -1;
    int speedId_ = -1;
    const void* speedIdFor_ = nullptr;  // the controller the id was looked up in
};

}  // namespace platform
