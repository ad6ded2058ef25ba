/*
 * Answers what the ground of an object is made of, leaving the caller to supply the answer for
 * objects without a GroundSurface.
 */
#include "characters/GroundSurface.h"

#include "core/SceneObject.h"
#include "reflect/Reflection.h"

namespace game {

GroundSurface::Kind GroundSurface::Of(const platform::SceneObject& object, Kind otherwise) {
    const auto* g = object.GetComponentInParent<GroundSurface>();
    return g ? g->surface : otherwise;
}

void GroundSurface::Describe(platform::TypeBuilder<GroundSurface>& t) {
    t.Field("surface", &GroundSurface::surface);
}

}  // namespace game
