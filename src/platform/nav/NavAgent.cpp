#include "nav/NavAgent.h"

#include "anim/Animator.h"
#include "core/Engine.h"
#include "nav/Navigation.h"
#include "reflect/Reflection.h"

namespace platform {

bool NavAgent::SetDestination(const Vec3& point) {
    // A chaser that sends the same point every frame keeps the path it has.
    if (hasDestination_ && (requested_ || arrived_) && glm::distance(point, destination_) < 1e-3f)
        return true;
    if (!world_ || !world_->NearestPoint(point)) return false;
    destination_ = point;
    hasDestination_ = true;
    requested_ = false;
    arrived_ = false;
    return true;
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    arrived_ = false;
    remaining_ = std::numeric_limits<float>::infinity();
    // The next step halts it: an agent with no destination does not walk.
}

void NavAgent::OnEnable() {
    engine().navigation().Add(*this);
}

void NavAgent::OnDisable() {
    if (world_) world_->Remove(*this);
}

NavAgent::~NavAgent() {
    if (world_) world_->Remove(*this);
}

void NavAgent::Describe(TypeBuilder<NavAgent>& t) {
    t.Field("speed", &NavAgent::speed);
    t.Field("acceleration", &NavAgent::acceleration);
    t.Field("stoppingDistance", &NavAgent::stoppingDistance);
    t.Field("radius", &NavAgent::radius, FieldBound::Positive);
    t.Field("height", &NavAgent::height, FieldBound::Positive);
    t.Field("isStopped", &NavAgent::isStopped);
    t.Field("updateRotation", &NavAgent::updateRotation);
    t.Field("animator", &NavAgent::animator);
    t.Field("speedParameter", &NavAgent::speedParameter);
    t.Method<&NavAgent::ResetPath>("ResetPath");
}

}  // namespace platform
