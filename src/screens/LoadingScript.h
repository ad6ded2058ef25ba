#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "reflect/Reflection.h"

namespace platform {
class Text;
}

namespace game {

// The loading screen: each time it comes on it shows one of its backdrops in the image on its own
// object and one of its tips, both picked at random. The last entry of each list is kept out of
// the pick (it is the screen's default, shown only when the list has nothing else).
class LoadingScript : public platform::Component {
  public:
    std::vector<platform::AssetPath> loadingBackgrounds;
    std::vector<std::string> tips;
    platform::Text* tipText = nullptr;

    void OnEnable() override;

    static void Describe(platform::TypeBuilder<LoadingScript>& t);
};

}  // namespace game
