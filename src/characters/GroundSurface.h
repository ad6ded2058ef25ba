#pragma once
#include "core/Component.h"
#include "reflect/Authored.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// What the ground of an object (and of every object under it) is made of, for the footsteps
// heard on it.
class GroundSurface : public platform::Component {
  public:
    enum class Kind { Grass, Paving, Indoor };
    Kind surface = Kind::Paving;

    // The surface of `object`'s nearest GroundSurface, itself or up its parents; `otherwise` when none.
    static Kind Of(const platform::SceneObject& object, Kind otherwise);

    static void Describe(platform::TypeBuilder<GroundSurface>& t);
};

}  // namespace game

template <>
inline const platform::EnumNames platform::EnumNamesOf<game::GroundSurface::Kind> = {
    {"Grass", 0}, {"Paving", 1}, {"Indoor", 2}};
