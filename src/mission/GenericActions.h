#pragma once
#include "core/Component.h"
#include "core/Event.h"
#include "core/Routine.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// One authored step of a level's chain: fires its event after a delay or once its flag is set,
// then switches its own object off. The wait runs on this step, so switching the step off
// before it fires cancels the firing.
class GenericActions : public platform::Component {
  public:
    platform::Event<> CustomEvent;
    bool flag = false;  // set by authored data (an animation, a binding)

    void LaunchEvent(float delayToLaunch);
    void LaunchFlagEvent();

    static void Describe(platform::TypeBuilder<GenericActions>& t);

  private:
    platform::Routine FireAfter(float delay);
    platform::Routine FireWhenFlagged();
    void Fire();
};

}  // namespace game
