#pragma once
#include "core/Component.h"
#include "core/Event.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

// A parking zone: an object tagged "Paking" with a box trigger and this component, whose event
// fires when the car parks in it.
class ParkingPoint : public platform::Component {
  public:
    platform::Event<> OnParking;

    static void Describe(platform::TypeBuilder<ParkingPoint>& t);
};

}  // namespace game
