#pragma once
#include <string>

#include "anim/StateBehaviour.h"
#include "core/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// Sits on an animated character; the states of its controller that name it send the character
// up to two messages by operation name, each with a float (typically a delay such as
// DisableObjectInHand's), when they are entered. A character with several such states carries one
// of these per state, each naming its state.
class MessageBehaviour : public platform::Component, public platform::StateBehaviour {
  public:
    std::string firstMethodName;
    std::string secondMethodName;
    float firstMethodDelay = 0;
    float secondMethodDelay = 0;
    // The state this one answers for; empty: every state that names this behaviour.
    std::string stateName;

    void OnStateEnter(platform::Animator& animator, const platform::StateInfo& state) override;
    static void Describe(platform::TypeBuilder<MessageBehaviour>& t);
};

}  // namespace game
