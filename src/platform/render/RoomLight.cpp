/*
 * Registers the room light's four editable fields for reflection; all but center, which may lie on
 * either side of the object, are bounded as not negative.
 */
#include "render/RoomLight.h"

#include "reflect/Reflection.h"

namespace platform {

void RoomLight::Describe(TypeBuilder<RoomLight>& t) {
    t.Field("size", &RoomLight::size, FieldBound::NotNegative);
    t.Field("center", &RoomLight::center);
    t.Field("brightness", &RoomLight::brightness, FieldBound::NotNegative);
    t.Field("furnishingsDistance", &RoomLight::furnishingsDistance, FieldBound::NotNegative);
}

}  // namespace platform
