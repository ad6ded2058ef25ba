/*
 * Sends a character running to a point and stands it idle once its agent reports arrival.
 * MoveToTarget starts the run and Update ends it, with running_ telling Update that a run is under
 * way; the two Play methods keep that flag in step with the animator's bools. Start looks up both
 * components before it uses them, replacing whatever the fields held.
 */
#include "characters/SimpleFollowingAI.h"

#include "anim/Animator.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "nav/NavAgent.h"
#include "reflect/Reflection.h"

namespace game {

void SimpleFollowingAI::Start() {
    agent = Owner().GetComponent<platform::NavAgent>();
    animator = Owner().GetComponent<platform::Animator>();
    if (target) MoveToTarget(target);
}

void SimpleFollowingAI::MoveToTarget(platform::Transform* destinationPoint) {
    if (!destinationPoint) {
        platform::Log::Error("SimpleFollowingAI on " + Owner().name + ": no point to move to");
        return;
    }
    PlayRunAnimation();
    if (!agent || !agent->SetDestination(destinationPoint->position())) {
        // Nowhere to run (no agent, or no mesh there): it stands rather than running on the spot.
        PlayIdleAnimation();
    }
}

// Going idle clears running_, so the switch happens once per run and not on each frame after
// arrival.
void SimpleFollowingAI::Update() {
    // Arrived within the agent's stopping distance: stand instead of running on the spot.
    if (running_ && agent && agent->arrived()) PlayIdleAnimation();
}

void SimpleFollowingAI::PlayRunAnimation() {
    SetBools(false, true);
    running_ = true;
}

void SimpleFollowingAI::PlayIdleAnimation() {
    SetBools(true, false);
    running_ = false;
}

// Ids are looked up by name at each call, and a name the controller lacks is skipped.
void SimpleFollowingAI::SetBools(bool idle, bool run) {
    if (!animator || !animator->controller) return;
    for (const auto& [name, value] : {std::pair{"Idle", idle}, std::pair{"Run", run}}) {
        const int id = animator->ParameterId(name);
        if (id >= 0) animator->SetBool(id, value);
    }
}

void SimpleFollowingAI::Describe(platform::TypeBuilder<SimpleFollowingAI>& t) {
    t.Field("agent", &SimpleFollowingAI::agent);
    t.Field("animator", &SimpleFollowingAI::animator);
    t.Field("target", &SimpleFollowingAI::target);
    t.Method<&SimpleFollowingAI::MoveToTarget>("MoveToTarget");
    t.Method<&SimpleFollowingAI::PlayRunAnimation>("PlayRunAnimation");
    t.Method<&SimpleFollowingAI::PlayIdleAnimation>("PlayIdleAnimation");
}

}  // namespace game
