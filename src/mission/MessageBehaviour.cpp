/*
 * Turns the entry of an animation state into at most two named messages for the animator's own
 * object, after filtering by state name.
 */
#include "mission/MessageBehaviour.h"

#include "anim/Animator.h"
#include "core/SceneObject.h"
#include "reflect/Reflection.h"

namespace game {

void MessageBehaviour::OnStateEnter(platform::Animator& animator, const platform::StateInfo& state) {
    // With stateName "Pick", entering "Walk" sends nothing.
    if (!stateName.empty() && state.name != stateName) return;
    platform::SceneObject& character = animator.Owner();
    // Each message is checked separately, so the second can be used alone. The delay travels as
    // the message's argument; nothing waits here.
    if (!firstMethodName.empty()) platform::SendMessage(character, firstMethodName, firstMethodDelay);
    if (!secondMethodName.empty()) platform::SendMessage(character, secondMethodName, secondMethodDelay);
}

void MessageBehaviour::Describe(platform::TypeBuilder<MessageBehaviour>& t) {
    t.Field("firstMethodName", &MessageBehaviour::firstMethodName);
    t.Field("secondMethodName", &MessageBehaviour::secondMethodName);
    t.Field("firstMethodDelay", &MessageBehaviour::firstMethodDelay);
    t.Field("secondMethodDelay", &MessageBehaviour::secondMethodDelay);
    t.Field("stateName", &MessageBehaviour::stateName);
}

}  // namespace game
