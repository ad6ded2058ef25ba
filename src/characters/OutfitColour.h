#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace platform {
class ShapeRenderer;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// An outfit item worn as a colour: while the item's object is on, the rig's shapes it covers
// (both sleeves and the torso for a shirt, both legs for trousers, both feet for shoes) take its
// colour. The customization shows one item per category, so the one switched on last is worn.
class OutfitColour : public platform::Component {
  public:
    platform::Color color;
    std::vector<platform::ShapeRenderer*> parts;

    void OnEnable() override;
    static void Describe(platform::TypeBuilder<OutfitColour>& t);
};

}  // namespace game
