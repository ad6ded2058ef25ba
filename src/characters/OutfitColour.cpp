/*
 * Copies the item's colour to its listed shapes on enable, skipping null entries; nothing here
 * restores their earlier colours.
 */
#include "characters/OutfitColour.h"

#include "reflect/Reflection.h"
#include "render/ShapeRenderer.h"

namespace game {

void OutfitColour::OnEnable() {
    for (platform::ShapeRenderer* part : parts)
        if (part) part->color = color;
}

void OutfitColour::Describe(platform::TypeBuilder<OutfitColour>& t) {
    t.Field("color", &OutfitColour::color);
    t.Field("parts", &OutfitColour::parts);
}

}  // namespace game
