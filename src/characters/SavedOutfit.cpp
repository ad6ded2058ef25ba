/*
 * Turns the saved selection numbers into model part names and puts them on the figure's renderers.
 * Wear reads the numbers from PrefsHandler each time it runs, so a choice changed while the figure
 * is enabled shows only after the next Wear or OnEnable.
 */
#include "characters/SavedOutfit.h"

#include <string>

#include "core/Log.h"
#include "progress/PrefsHandler.h"
#include "reflect/Reflection.h"
#include "render/ModelRenderer.h"

namespace game {

namespace {

void WearItem(platform::ModelRenderer* worn, const std::vector<std::string>& parts, int index,
              const char* category) {
    if (!worn) return;
    // With 3 parts, 0 to 2 pass and 3 is logged. Returning here keeps the old tint along with the
    // old part.
    if (index < 0 || index >= static_cast<int>(parts.size())) {
        platform::Log::Error(std::string("SavedOutfit: no ") + category + " item " + std::to_string(index));
        return;
    }
    worn->part = parts[static_cast<std::size_t>(index)];
    // The player's items carry their own colours; a tint meant for a stranger's plain part would stain them.
    worn->color = platform::Color{1, 1, 1, 1};
}

}  // namespace

void SavedOutfit::Wear() {
    WearItem(shirt, shirts, PrefsHandler::PlayerShirtNo(), "shirt");
    WearItem(trousers, trouserParts, PrefsHandler::PlayerPentNo(), "trousers");
    WearItem(hair, hairs, PrefsHandler::PlayerHairsNo(), "hair");
    WearItem(shoes, shoeParts, PrefsHandler::PlayerFeetNo(), "shoes");
}

void SavedOutfit::Describe(platform::TypeBuilder<SavedOutfit>& t) {
    using C = SavedOutfit;
    t.Field("shirt", &C::shirt);
    t.Field("trousers", &C::trousers);
    t.Field("hair", &C::hair);
    t.Field("shoes", &C::shoes);
    t.Field("shirts", &C::shirts);
    t.Field("trouserParts", &C::trouserParts);
    t.Field("hairs", &C::hairs);
    t.Field("shoeParts", &C::shoeParts);
    t.Method<&C::Wear>("Wear");
}

}  // namespace game
