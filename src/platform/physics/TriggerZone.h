#pragma once
#include <string>

#include "core/Component.h"
#include "core/Event.h"

namespace platform {
template <class T>
class TypeBuilder;

// Raises its event when an object with the given tag ("Player") enters the trigger collider on the
// same object, so levels can react to the player reaching a place.
class TriggerZone : public Component {
  public:
    std::string requiredTag = "Player";
    bool once = true;  // onEnter fires the first time only, per time the zone is switched on
    Event<> onEnter;
    Event<> onExit;  // at every exit of an object with the tag

    bool fired() const { return fired_; }

    // A zone switched on again (a step chain rewound to it) is waiting for the player again.
    void OnEnable() override { fired_ = false; }
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    static void Describe(TypeBuilder<TriggerZone>& t);

  private:
    bool fired_ = false;
};

}  // namespace platform
