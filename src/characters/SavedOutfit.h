#pragma once
#include <string>
#include <vector>

#include "core/Component.h"

namespace platform {
class ModelRenderer;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Dresses a person who stands for the player without being the player's own rig (a cut scene's
// student, the bicycle rider, the Fight Club fighter) in the outfit saved in the menu: each worn
// part draws the model part of the saved item of its category. The lists name the parts in the
// order of the player's outfit slots; a saved item outside its list leaves that part as it was.
class SavedOutfit : public platform::Component {
  public:
    platform::ModelRenderer* shirt = nullptr;
    platform::ModelRenderer* trousers = nullptr;
    platform::ModelRenderer* hair = nullptr;
    platform::ModelRenderer* shoes = nullptr;
    std::vector<std::string> shirts;
    std::vector<std::string> trouserParts;
    std::vector<std::string> hairs;
    std::vector<std::string> shoeParts;

    // The saved selection, worn now.
    void Wear();
    void OnEnable() override { Wear(); }

    static void Describe(platform::TypeBuilder<SavedOutfit>& t);
};

}  // namespace game
