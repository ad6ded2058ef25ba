#pragma once
#include "core/Component.h"
#include "core/Event.h"

namespace platform {
template <class T>
class TypeBuilder;

// Raises its authored event each time its object is switched on, so scene data can react to a
// step or a panel appearing.
class ActivationEvent : public Component {
  public:
    Event<> onActivated;

    void OnEnable() override { onActivated.Invoke(); }
    static void Describe(TypeBuilder<ActivationEvent>& t);
};

}  // namespace platform
