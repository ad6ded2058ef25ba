/*
 * Registers the OnParking event by name; MyCarController::Park invokes it.
 */
#include "characters/ParkingPoint.h"

#include "reflect/Reflection.h"

namespace game {

void ParkingPoint::Describe(platform::TypeBuilder<ParkingPoint>& t) {
    t.Field("OnParking", &ParkingPoint::OnParking);
}

}  // namespace game
