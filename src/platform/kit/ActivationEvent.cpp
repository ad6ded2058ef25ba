#include "kit/ActivationEvent.h"

#include "reflect/Reflection.h"

namespace platform {

// Registers the event by name so that scene data can fill it.
void ActivationEvent::Describe(TypeBuilder<ActivationEvent>& t) {
    t.Field("onActivated", &ActivationEvent::onActivated);
}

}  // namespace platform
