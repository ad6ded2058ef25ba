#include "characters/FriendOnCycleAI.h"

#include "anim/Animator.h"
#include "characters/IKAnimation.h"
#include "core/Engine.h"
#include "core/SceneObject.h"
#include "mission/GamePlayManager.h"
#include "mission/LevelBasedParams.h"
#include "nav/NavAgent.h"
#include "reflect/Reflection.h"

namespace game {

namespace {
constexpr float kSettleSeconds = 0.25f;
}  // namespace

void FriendOnCycleAI::Start() {
    agent = Owner().GetComponent<platform::NavAgent>();
    const GamePlayManager* manager = LevelBasedParams::ControllerOf(Owner());
    if (!target && manager && manager->_Bicycle) target = &manager->_Bicycle->transform();
}

void FriendOnCycleAI::Follow(bool value) {
    follow = value;
    if (!follow) {
        // Left riding on, the agent would carry the friend to the last point seen while the
        // animation shows it standing.
        if (agent) agent->ResetPath();
        close_ = 0;
        Show(false);
    }
}

void FriendOnCycleAI::Update() {
    if (!follow || !agent || !target) return;
    // The same point again keeps the agent's path; a new one sends it there.
    // With the bicycle off the mesh the friend rides on to the last point it was seen on the mesh
    // and waits there; with none yet the agent holds still, and so must the pedals.
    if (!agent->SetDestination(target->position()) && !agent->hasDestination()) {
        Show(false);
        return;
    }
    if (!(agent->remainingDistance() <= agent->stoppingDistance)) {
        close_ = 0;
        Show(true);
        return;
    }
    // Catching up with a bicycle that is still rolling, the agent halts for a frame and goes on:
    // the friend puts a foot down only once it has stood a moment, or the riding clip would start
    // over at every catch-up.
    close_ += static_cast<float>(engine().clock().deltaTime);
    if (!moving() || close_ >= kSettleSeconds) Show(false);
}

void FriendOnCycleAI::Show(bool move) {
    const Shown wanted = move ? Shown::Moving : Shown::Idle;
    // Played only on a change: playing a state again starts its clip over.
    if (wanted == shown_) return;
    shown_ = wanted;
    if (playerAnimator && playerAnimator->controller) playerAnimator->SetFloat("speed", move ? 2.0f : 0.0f);
    if (cycleAnimator && cycleAnimator->controller) cycleAnimator->Play(move ? "CycleMove" : "CycleIdle");
    if (playerIk) playerIk->leftFootWeight = move ? 1.0f : 0.0f;
}

void FriendOnCycleAI::Describe(platform::TypeBuilder<FriendOnCycleAI>& t) {
    using F = FriendOnCycleAI;
    t.Field("follow", &F::follow);
    t.Field("playerIk", &F::playerIk);
    t.Field("playerAnimator", &F::playerAnimator);
    t.Field("cycleAnimator", &F::cycleAnimator);
    t.Field("agent", &F::agent);
    t.Field("target", &F::target);
    t.Method<&F::Follow>("Follow");
}

}  // namespace game
